// GLSL programs: built from source text or from files, with uniform setters.
// A shader that failed to compile or link stays unusable: begin() logs and binds nothing.
#pragma once

#include "ofColor.h"
#include "ofGLUtils.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class ofTexture;
class ofMatrix4x4;
class ofVec2f;
class ofVec3f;
class ofVec4f;

class ofShader {
public:
    ofShader() = default;
    ~ofShader();
    // A program belongs to one owner: copies would delete it twice; moves hand it over.
    ofShader(const ofShader&) = delete;
    ofShader& operator=(const ofShader&) = delete;
    ofShader(ofShader&& other) noexcept;
    ofShader& operator=(ofShader&& other) noexcept;

    // Loads `shaderName` + ".vert" (used when present) and `shaderName` + ".frag", then links.
    bool load(const std::string& shaderName);
    // Loads the named files (an empty name skips that stage; a missing vertex file is skipped
    // with a notice), then links.
    bool load(const std::string& vertName, const std::string& fragName, const std::string& geomName = "");

    // Compiles one stage; on failure the log is printed and the shader cannot be linked.
    bool setupShaderFromSource(GLenum type, const std::string& source);
    bool setupShaderFromFile(GLenum type, const std::string& filename);
    bool linkProgram();
    // Deletes the program and its stages; the object can be loaded again.
    void unload();

    bool isLoaded() const { return bLoaded; }
    GLuint getProgram() const { return program; }
    GLuint getShader(GLenum type) const;

    void begin();
    void end();

    void setUniform1i(const std::string& name, int v1);
    void setUniform2i(const std::string& name, int v1, int v2);
    void setUniform3i(const std::string& name, int v1, int v2, int v3);
    void setUniform4i(const std::string& name, int v1, int v2, int v3, int v4);
    void setUniform1f(const std::string& name, float v1);
    void setUniform2f(const std::string& name, float v1, float v2);
    void setUniform3f(const std::string& name, float v1, float v2, float v3);
    void setUniform4f(const std::string& name, float v1, float v2, float v3, float v4);
    void setUniform2f(const std::string& name, const ofVec2f& v);
    void setUniform3f(const std::string& name, const ofVec3f& v);
    void setUniform4f(const std::string& name, const ofVec4f& v);
    void setUniform4f(const std::string& name, const ofFloatColor& c);
    void setUniform1iv(const std::string& name, const int* v, int count = 1);
    void setUniform1fv(const std::string& name, const float* v, int count = 1);
    void setUniform2fv(const std::string& name, const float* v, int count = 1);
    void setUniform3fv(const std::string& name, const float* v, int count = 1);
    void setUniform4fv(const std::string& name, const float* v, int count = 1);
    void setUniformMatrix4f(const std::string& name, const ofMatrix4x4& m, int count = 1);
    // Binds the texture on `textureLocation` and points the sampler uniform at that unit.
    void setUniformTexture(const std::string& name, const ofTexture& tex, int textureLocation);
    void setUniformTexture(const std::string& name, int textureTarget, GLint textureID, int textureLocation);

    void setAttribute1f(GLint location, float v1);
    void setAttribute2f(GLint location, float v1, float v2);
    void setAttribute3f(GLint location, float v1, float v2, float v3);
    void setAttribute4f(GLint location, float v1, float v2, float v3, float v4);
    GLint getAttributeLocation(const std::string& name) const;
    // -1 when the uniform is not declared (or the shader is not usable); setters then do nothing.
    GLint getUniformLocation(const std::string& name) const;

private:
    bool checkProgramLinked();
    void logFailure(const std::string& what, const std::string& log) const;

    GLuint program = 0;
    std::map<GLenum, GLuint> shaders;
    std::vector<std::pair<int, GLenum>> boundTextures; // units bound by setUniformTexture
    mutable std::unordered_map<std::string, GLint> uniformLocations;
    std::string sourceName; // file name for messages; empty for source text
    bool bLoaded = false;
    bool bFailed = false; // a stage failed: linking is refused until unload()
    bool bInUse = false;
};
