// Composition renderer: loads a text GLSL fragment program as a composition, publishes the
// uniforms it declares among the fixed input keys, and draws it over the viewport with the
// fixed-function vertex stage. Leans on raw GL through GLEW on the caller's current context and
// on the framework's checked file read.
#include "QCRenderer.h"

#include "ofFileUtils.h"
#include "ofUtils.h"

#include <GL/glew.h>

#include <cctype>
#include <iostream>

namespace {
// Decides two things for a published key: which kinds of value setValueForInputKey accepts (a
// colour for VEC4, a number for the others) and which glUniform call renderAtTime makes. A new
// type has to be handled in both.
enum class GlslType { VEC4, FLOAT, INT };

// One row of the key table. typeName must be the exact GLSL word for type, since declaredInputKeys
// compares it with the text of the declaration while the setter and the renderer go by type.
struct KeySpec {
    const char* key;
    GlslType type;
    const char* typeName;
};

// The published input keys a composition may declare, in the order values are set.
const KeySpec kKeys[] = {
    {"color1", GlslType::VEC4, "vec4"}, {"color2", GlslType::VEC4, "vec4"},
    {"color3", GlslType::VEC4, "vec4"}, {"color4", GlslType::VEC4, "vec4"},
    {"eq1", GlslType::FLOAT, "float"},  {"eq2", GlslType::FLOAT, "float"},
    {"eq3", GlslType::FLOAT, "float"},  {"par1", GlslType::FLOAT, "float"},
    {"par2", GlslType::FLOAT, "float"}, {"mod", GlslType::INT, "int"},
    {"breaker", GlslType::INT, "int"},
};

// The result points into the static table, so it stays valid and is never freed; null means the
// name is not a publishable key.
const KeySpec* findKey(const std::string& key) {
    for (const auto& k : kKeys)
        if (key == k.key) return &k;
    return nullptr;
}

// Raised only when initWithOpenGLContext succeeds and lowered in the destructor, so failed loads
// leave it unchanged.
int g_live = 0;

// Removes comments and preprocessor lines so only declarations remain to be scanned.
std::string stripSource(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    bool lineStart = true;
    for (size_t i = 0; i < src.size(); ++i) {
        char c = src[i];
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n')
                ++i;
            // The inner loop stops on the line end and the outer ++i then steps over it, so a
            // newline is put back here. Without it the words on either side of the comment could
            // run together.
            out += '\n';
            lineStart = true;
            continue;
        }
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i += 2;
            while (i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'))
                ++i;
            ++i;
            out += ' ';
            continue;
        }
        // lineStart survives blanks and block comments, so an indented "#define" is dropped as
        // well; a '#' after other text on the line is copied.
        if (lineStart && c == '#') {
            while (i < src.size() && src[i] != '\n')
                ++i;
            out += '\n';
            continue;
        }
        if (c == '\n')
            lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        out += c;
    }
    return out;
}

// Splits a statement into words and keeps only ',', '=' and '[' as tokens of their own, which is
// what the scan in declaredInputKeys steers by. "uniform vec4 color1, color2" gives uniform, vec4,
// color1, a comma, color2.
std::vector<std::string> identifiers(const std::string& s) {
    std::vector<std::string> ids;
    std::string cur;
    for (char c : s) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            cur += c;
        } else {
            if (!cur.empty()) ids.push_back(cur);
            cur.clear();
            if (c == ',' || c == '=' || c == '[') ids.push_back(std::string(1, c));
        }
    }
    if (!cur.empty()) ids.push_back(cur);
    return ids;
}

// True if the bytes form valid UTF-8 without NUL bytes.
bool isUtf8Text(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        // The lead byte's high bits give the number of continuation bytes: 0xE2 >> 4 is 14, so two
        // must follow. A stray continuation byte such as 0x80 matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The length test comes before the bytes are read, so a character cut off at the end of
        // the file is refused without reading past it.
        if (extra < 0 || i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

std::string shaderLog(GLuint object, bool isProgram) {
    GLint len = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    // The length GL reports includes the terminating NUL, so 1 also means an empty log.
    if (len <= 1) return std::string();
    std::string log(static_cast<size_t>(len), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, len, nullptr, &log[0]);
    else
        glGetShaderInfoLog(object, len, nullptr, &log[0]);
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}
} // namespace

QCValue QCValue::numberWithFloat(float v) {
    QCValue q;
    q.kind = FLOAT;
    q.f = v;
    return q;
}

QCValue QCValue::numberWithInt(int v) {
    QCValue q;
    q.kind = INT;
    q.i = v;
    return q;
}

QCValue QCValue::colorWithCalibratedRed(float r, float g, float b, float a) {
    QCValue q;
    q.kind = COLOR;
    q.rgba[0] = r;
    q.rgba[1] = g;
    q.rgba[2] = b;
    q.rgba[3] = a;
    return q;
}

// Lets an int value feed a float uniform. A colour or an unset value gives f, which is 0 unless
// something set it.
float QCValue::asFloat() const {
    return kind == INT ? static_cast<float>(i) : f;
}
// A float loses its fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
int QCValue::asInt() const {
    return kind == FLOAT ? static_cast<int>(f) : i;
}

// Works on the source text and needs no GL context. The cleaned text is cut into statements at
// ';', '{' and '}', and each is scanned for a uniform declaration. Table keys of the right type
// are collected; those of another type go to mismatches, which may be null.
std::vector<std::string> QCRenderer::declaredInputKeys(const std::string& source,
                                                       std::vector<std::string>* mismatches) {
    std::vector<std::string> found;
    std::string clean = stripSource(source);
    std::string stmt;
    auto scan = [&](const std::string& s) {
        std::vector<std::string> ids = identifiers(s);
        size_t u = 0;
        while (u < ids.size() && ids[u] != "uniform")
            ++u;
        if (u >= ids.size()) return;
        size_t t = u + 1;
        // A precision qualifier may stand between "uniform" and the type; "uniform lowp float eq1"
        // must still read float as the type.
        while (t < ids.size() && (ids[t] == "lowp" || ids[t] == "mediump" || ids[t] == "highp"))
            ++t;
        if (t >= ids.size()) return;
        const std::string& type = ids[t];
        // Names follow the type, separated by commas; skip array sizes and initialisers.
        bool expectName = true;
        int depthSkip = 0;
        for (size_t k = t + 1; k < ids.size(); ++k) {
            const std::string& id = ids[k];
            if (id == ",") {
                expectName = true;
                depthSkip = 0;
            } else if (id == "=" || id == "[") {
                // Tokens after '=' or '[' are ignored until the next comma, so an array size or an
                // initial value is not taken for a name.
                depthSkip = 1;
            } else if (expectName && !depthSkip) {
                expectName = false;
                const KeySpec* desc = findKey(id);
                if (!desc) continue;
                if (type == desc->typeName) {
                    found.push_back(id);
                } else if (mismatches) {
                    mismatches->push_back(id + " is declared " + type + ", expected " + desc->typeName);
                }
            }
        }
    };
    for (char c : clean) {
        if (c == ';' || c == '{' || c == '}') {
            scan(stmt);
            stmt.clear();
        } else {
            stmt += c;
        }
    }
    // Text after the last separator has not been scanned yet.
    scan(stmt);
    // Puts the keys in table order whatever the source order: eq1 declared before color2 comes out
    // as color2, eq1. The break lists a key once even if it was declared twice, for instance in
    // two preprocessor branches.
    std::vector<std::string> ordered;
    for (const auto& k : kKeys)
        for (const auto& f : found)
            if (f == k.key) {
                ordered.push_back(f);
                break;
            }
    return ordered;
}

QCRenderer* QCRenderer::initWithOpenGLContext(const std::string& path) {
    // The file may have changed since the folder was listed: it is checked again at every read,
    // so a folder or a FIFO in its place is refused instead of ending or blocking the output.
    const std::string file = ofPrintable(path);
    std::string src;
    if (const ofFileProblem problem = ofReadFileChecked(path, OF_MAX_PROGRAM_SOURCE_BYTES, src)) {
        std::cout << "QCRenderer: cannot open composition " << file << ": it " << problem.why << std::endl;
        return nullptr;
    }
    // Tested before the UTF-8 check, so that a binary composition gets this more precise message.
    if (src.compare(0, 6, "bplist") == 0) {
        std::cout
            << "QCRenderer: " << file
            << " is a binary property list (a Mac composition); only text GLSL compositions can be rendered"
            << std::endl;
        return nullptr;
    }
    if (!isUtf8Text(src)) {
        std::cout << "QCRenderer: " << file << " is not a UTF-8 text composition" << std::endl;
        return nullptr;
    }
    if (src.find("<plist") != std::string::npos) {
        std::cout << "QCRenderer: " << file
                  << " is a property list (a Mac composition); only text GLSL compositions can be rendered"
                  << std::endl;
        return nullptr;
    }
    // GLEW's entry points are pointers that stay null until GLEW is initialised on a context. The
    // file checks come first, so a bad file is reported even without one.
    if (!glCreateShader) {
        std::cout << "QCRenderer: no OpenGL context for " << file << std::endl;
        return nullptr;
    }
    GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    const char* text = src.c_str();
    // The null length makes GL read up to the first NUL; isUtf8Text has refused sources with a NUL
    // inside, so the whole text is passed.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::cout << "QCRenderer: " << file << " does not compile:\n"
                  << shaderLog(shader, false) << std::endl;
        glDeleteShader(shader);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    glDeleteShader(shader); // stays alive while attached
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::cout << "QCRenderer: " << file << " does not link:\n" << shaderLog(program, true) << std::endl;
        glDeleteProgram(program);
        return nullptr;
    }

    auto* r = new QCRenderer();
    ++g_live;
    r->program = program;
    r->file = path;
    r->timeLocation = glGetUniformLocation(program, "time");
    r->resolutionLocation = glGetUniformLocation(program, "resolution");
    std::vector<std::string> mismatches;
    // Keys come from the text, not from the linked program. A declared uniform that the linker
    // dropped is still published and stores values, but its location is -1 and renderAtTime skips
    // it.
    r->keys = declaredInputKeys(src, &mismatches);
    for (const auto& m : mismatches)
        std::cout << "QCRenderer: " << file << ": " << m << "; not published" << std::endl;
    for (const auto& k : r->keys) {
        Input in;
        in.key = k;
        in.location = glGetUniformLocation(program, k.c_str());
        r->inputs.push_back(in);
    }
    return r;
}

// The context the program was made on, or one sharing objects with it, must be current here, since
// the name means nothing elsewhere.
QCRenderer::~QCRenderer() {
    if (program && glDeleteProgram) glDeleteProgram(program);
    --g_live;
}

// The destructor is private, so this is how callers end a renderer; the pointer is invalid
// afterwards.
void QCRenderer::release() {
    delete this;
}

int QCRenderer::liveCount() {
    return g_live;
}

bool QCRenderer::containsInputKey(const std::string& key) const {
    for (const auto& k : keys)
        if (k == key) return true;
    return false;
}

bool QCRenderer::setValueForInputKey(const QCValue& value, const std::string& key) {
    const KeySpec* desc = findKey(key);
    if (!desc) return false;
    for (auto& in : inputs) {
        if (in.key != key) continue;
        bool colour = desc->type == GlslType::VEC4;
        // The first test passes an unset value for a number key, as neither side is a colour, so
        // NONE is refused separately. A value once set can therefore be replaced but not cleared.
        // An int for a float key is accepted and converted at render time.
        if (colour != (value.kind == QCValue::COLOR) || value.kind == QCValue::NONE) return false;
        in.value = value;
        return true;
    }
    return false;
}

QCValue QCRenderer::valueForInputKey(const std::string& key) const {
    for (const auto& in : inputs)
        if (in.key == key) return in.value;
    return QCValue();
}

bool QCRenderer::renderAtTime(double time, const void*) {
    if (!program) return false;
    // The binding, matrix mode and viewport are read before anything changes, for the restore at
    // the end and for the resolution uniform.
    GLint previous = 0, matrixMode = GL_MODELVIEW;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUseProgram(program);
    if (timeLocation >= 0) glUniform1f(timeLocation, static_cast<float>(time));
    if (resolutionLocation >= 0)
        glUniform2f(resolutionLocation, static_cast<float>(viewport[2]), static_cast<float>(viewport[3]));
    for (const auto& in : inputs) {
        // Uniforms persist in the program, so an input never set keeps the initial value from the
        // shader, or zero.
        if (in.location < 0 || in.value.kind == QCValue::NONE) continue;
        // findKey cannot give null here: inputs is filled only with names from the key table.
        switch (findKey(in.key)->type) {
        case GlslType::VEC4:
            glUniform4fv(in.location, 1, in.value.rgba);
            break;
        case GlslType::FLOAT:
            glUniform1f(in.location, in.value.asFloat());
            break;
        case GlslType::INT:
            glUniform1i(in.location, in.value.asInt());
            break;
        }
    }
    // With both matrices at identity, the corners from -1 to 1 land exactly on the viewport's
    // edges, and the texture coordinates run from 0 to 1 across it.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    // The mode is still GL_MODELVIEW, so this pops that stack; the projection stack needs its mode
    // selected first. The caller's own mode goes back last.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
    glUseProgram(static_cast<GLuint>(previous));
    return true;
}
