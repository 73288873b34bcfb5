// The composition renderer. A composition (".qtz") here is a UTF-8 text file holding a GLSL
// fragment program; its published input keys are the uniforms it declares among
// color1..color4 (vec4), eq1..eq3, par1, par2 (float), mod and breaker (int). It also receives
// `time` (float, seconds) and `resolution` (vec2, viewport pixels) when it declares them.
#pragma once

#include <string>
#include <vector>

// A value for a published input: a number made with a float or an int, or an RGBA colour.
struct QCValue {
    enum Kind { NONE, FLOAT, INT, COLOR };
    Kind kind = NONE;
    float f = 0;
    int i = 0;
    float rgba[4] = {0, 0, 0, 0};

    static QCValue numberWithFloat(float v);
    static QCValue numberWithInt(int v);
    static QCValue colorWithCalibratedRed(float r, float g, float b, float a);
    float asFloat() const;
    int asInt() const;
};

class QCRenderer {
public:
    // Makes a renderer for the composition file on the OpenGL context current now (the caller's
    // window context). A missing file, a name that is no regular file of at most
    // OF_MAX_PROGRAM_SOURCE_BYTES (a folder, a FIFO: looked at before it is opened), a file in
    // another form (a binary property list, say) or a program that does not compile prints a line
    // and gives null.
    static QCRenderer* initWithOpenGLContext(const std::string& path);

    // Published input keys, in the order of the key table (color1..4, eq1..3, par1, par2, mod, breaker).
    const std::vector<std::string>& inputKeys() const { return keys; }
    bool containsInputKey(const std::string& key) const;

    // Stores a value for a published key (applied at the next render); false for other keys or
    // values of the wrong kind (a colour for a number, a number for a colour).
    bool setValueForInputKey(const QCValue& value, const std::string& key);
    // The value last set for a key (kind NONE if never set or not published).
    QCValue valueForInputKey(const std::string& key) const;

    // Draws the composition over the current viewport at the given time (seconds). The program
    // binding and the matrices are restored afterwards. False if the context lacks the program.
    bool renderAtTime(double time, const void* arguments = nullptr);

    // Frees the program and the renderer itself (on the context it was made with).
    void release();

    // Renderers alive in the process.
    static int liveCount();

    // The published keys a fragment program declares, in key-table order (exposed for tests).
    static std::vector<std::string> declaredInputKeys(const std::string& source,
                                                      std::vector<std::string>* mismatches);

private:
    QCRenderer() = default;
    ~QCRenderer();

    struct Input {
        std::string key;
        int location = -1;
        QCValue value;
    };
    unsigned program = 0;
    int timeLocation = -1;
    int resolutionLocation = -1;
    std::vector<std::string> keys;
    std::vector<Input> inputs;
    std::string file;
};
