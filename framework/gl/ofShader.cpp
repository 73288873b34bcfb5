// ofShader: GLSL program objects from source text or files (GL 2.0 entry points through GLEW).
// Failures are logged through ofLog with the driver's info log and leave the program unusable;
// nothing here touches GL unless a context is current and the renderer draws with GL.
#include "ofShader.h"

#include "ofFileUtils.h"
#include "ofLog.h"
#include "ofMatrix4x4.h"
#include "ofTexture.h"
#include "ofUtils.h"
#include "ofVec2f.h"
#include "ofVec3f.h"
#include "ofVec4f.h"
#include "ofColor.h"

namespace {
// Compiles shader stages, attaches them to one lazily created program, links it, and then feeds it
// uniforms, textures and attributes while it is in use. The order is stages, linkProgram(),
// begin(), setters, end(); the load() overloads cover the steps up to linking. Three flags steer
// this: bFailed blocks linking after an error until unload() resets it, bLoaded lets begin()
// proceed, and bInUse gates the setters. Uniform locations are cached per link, and texture
// bindings are recorded so that end() can undo them.
const char* stageName(GLenum type) {
    switch (type) {
    case GL_VERTEX_SHADER:
        return "GL_VERTEX_SHADER";
    case GL_FRAGMENT_SHADER:
        return "GL_FRAGMENT_SHADER";
#ifdef GL_GEOMETRY_SHADER
    case GL_GEOMETRY_SHADER:
        return "GL_GEOMETRY_SHADER";
#endif
    default:
        return "unknown shader type";
    }
}

// The driver's info log of a shader or program, without trailing line ends.
template <class GetIv, class GetLog> std::string infoLog(GLuint object, GetIv getIv, GetLog getLog) {
    GLint len = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &len);
    // GL counts the terminating NUL in the length, so 1 means an empty log. The NUL is written
    // into the string too and is stripped by the loop below.
    std::string log(len > 1 ? len : 1, '\0');
    if (len > 1) getLog(object, len, nullptr, &log[0]);
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// True when the check reports no problem, so a path that exists but fails the check counts as
// absent too.
bool fileExists(const std::string& path) {
    return !ofCheckFileToRead(path, OF_MAX_PROGRAM_SOURCE_BYTES);
}
} // namespace

// A moved-from shader holds no program and no stages, so its destruction makes no GL calls and
// cannot delete objects that now belong to another instance.
ofShader::~ofShader() {
    // Without a current context the objects cannot be deleted; they go with the share group.
    if ((program != 0 || !shaders.empty()) && ofGLContextIsCurrent()) unload();
}

ofShader::ofShader(ofShader&& other) noexcept {
    *this = std::move(other);
}

// Ownership of the GL objects moves across, including the in-use state: if other was between
// begin() and end(), this object is now the one that must call end().
ofShader& ofShader::operator=(ofShader&& other) noexcept {
    if (this == &other) return *this;
    // Our own objects are released before their handles are overwritten, since nothing else
    // remembers them.
    if (program != 0 || !shaders.empty()) unload();
    program = other.program;
    shaders = std::move(other.shaders);
    boundTextures = std::move(other.boundTextures);
    uniformLocations = std::move(other.uniformLocations);
    sourceName = std::move(other.sourceName);
    bLoaded = other.bLoaded;
    bFailed = other.bFailed;
    bInUse = other.bInUse;
    other.program = 0;
    other.shaders.clear();
    other.boundTextures.clear();
    other.uniformLocations.clear();
    other.bLoaded = other.bFailed = other.bInUse = false;
    return *this;
}

// Returns 0, which GL never uses as a shader name, when no stage of this type is attached.
GLuint ofShader::getShader(GLenum type) const {
    auto it = shaders.find(type);
    return it == shaders.end() ? 0 : it->second;
}

// The vertex stage is optional: "blur" loads blur.vert and blur.frag, or blur.frag alone when the
// first fails the check. The fragment file is always required.
bool ofShader::load(const std::string& shaderName) {
    std::string vert = shaderName + ".vert";
    if (!fileExists(ofToDataPath(vert, true))) vert.clear();
    return load(vert, shaderName + ".frag");
}

bool ofShader::load(const std::string& vertName, const std::string& fragName, const std::string& geomName) {
    // Besides freeing the old program this resets bFailed, without which an earlier failed load
    // would make linkProgram() refuse this one.
    unload();
    sourceName = !fragName.empty() ? fragName : vertName;
    bool ok = true;
    // The setup call stands before "&& ok" so that it runs even after a failure; one load then
    // logs the errors of every stage.
    if (!vertName.empty()) ok = setupShaderFromFile(GL_VERTEX_SHADER, vertName) && ok;
    if (!fragName.empty()) ok = setupShaderFromFile(GL_FRAGMENT_SHADER, fragName) && ok;
#ifdef GL_GEOMETRY_SHADER
    if (!geomName.empty()) ok = setupShaderFromFile(GL_GEOMETRY_SHADER, geomName) && ok;
#endif
    if (!ok) {
        bFailed = true;
        return false;
    }
    return linkProgram();
}

bool ofShader::setupShaderFromFile(GLenum type, const std::string& filename) {
    std::string path = ofToDataPath(filename, true);
    std::string source;
    // A source file that is no regular file or larger than any program is never opened.
    if (const ofFileProblem problem = ofReadFileChecked(path, OF_MAX_PROGRAM_SOURCE_BYTES, source)) {
        ofLogError("ofShader") << "setupShaderFromFile(): couldn't load " << stageName(type) << " from \""
                               << ofPrintable(path) << "\": it " << problem.why;
        bFailed = true;
        return false;
    }
    // While this stage compiles, error lines should name its own file. Afterwards the name set by
    // load() returns for link errors; if there was none, this file name stays.
    std::string previous = sourceName;
    sourceName = filename;
    bool ok = setupShaderFromSource(type, source);
    if (!previous.empty()) sourceName = previous;
    return ok;
}

// Can be called directly, once per stage, before linkProgram(). On failure bFailed is set, and a
// stage of the same type compiled earlier stays attached.
bool ofShader::setupShaderFromSource(GLenum type, const std::string& source) {
    if (!ofGLContextIsCurrent()) {
        ofLogError("ofShader") << "setupShaderFromSource(): no GL context is current";
        bFailed = true;
        return false;
    }
    ofGLClearErrors();
    if (program == 0) program = glCreateProgram();
    GLuint shader = glCreateShader(type);
    if (shader == 0) {
        ofLogError("ofShader") << "setupShaderFromSource(): couldn't create " << stageName(type);
        bFailed = true;
        return false;
    }
    const char* src = source.c_str();
    // The null length array tells GL to read up to the terminating NUL. GL copies the text, so
    // source need not outlive the call.
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        logFailure(std::string("setupShaderFromSource(): ") + stageName(type) + " failed to compile",
                   infoLog(shader, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(shader);
        bFailed = true;
        return false;
    }
    // One stage is kept per type, so a recompile replaces the old one. It is detached first
    // because GL only marks an attached shader for deletion. A program that is already linked
    // keeps running its old code until it is linked again.
    auto old = shaders.find(type);
    if (old != shaders.end()) {
        glDetachShader(program, old->second);
        glDeleteShader(old->second);
    }
    shaders[type] = shader;
    glAttachShader(program, shader);
    return true;
}

// One error line naming what failed (and the file), followed by the driver's log.
void ofShader::logFailure(const std::string& what, const std::string& log) const {
    auto err = ofLogError("ofShader");
    err << what;
    if (!sourceName.empty()) err << " (" << sourceName << ")";
    err << "\n" << log;
}

bool ofShader::checkProgramLinked() {
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) return true;
    logFailure("linkProgram(): program failed to link",
               infoLog(program, glGetProgramiv, glGetProgramInfoLog));
    return false;
}

bool ofShader::linkProgram() {
    // Cleared up front so that every early return leaves the program unusable. Cached locations go
    // as well, since a new link may assign different ones.
    bLoaded = false;
    uniformLocations.clear();
    if (bFailed) {
        ofLogError("ofShader") << "linkProgram(): a stage failed to compile"
                               << (sourceName.empty() ? "" : " (" + sourceName + ")") << ", not linking";
        return false;
    }
    // This case leaves bFailed alone, so a stage can still be added and linking tried again.
    if (program == 0 || shaders.empty() || !ofGLContextIsCurrent()) {
        ofLogError("ofShader") << "linkProgram(): nothing to link"
                               << (sourceName.empty() ? "" : " (" + sourceName + ")");
        return false;
    }
    glLinkProgram(program);
    if (!checkProgramLinked()) {
        // A link error is sticky: further linkProgram() calls are refused until unload(), which
        // also means the stages must be set up again.
        bFailed = true;
        return false;
    }
    bLoaded = true;
    return true;
}

void ofShader::unload() {
    // Must come first: end() unbinds the textures and deselects the program, and GL postpones
    // deleting a program that is still current.
    if (bInUse) end();
    // Without a context the GL calls are skipped, but the handles and flags below are still reset,
    // so the object can be loaded afresh.
    if (ofGLContextIsCurrent()) {
        for (auto& s : shaders) {
            if (program) glDetachShader(program, s.second);
            glDeleteShader(s.second);
        }
        if (program) glDeleteProgram(program);
    }
    shaders.clear();
    program = 0;
    uniformLocations.clear();
    sourceName.clear();
    bLoaded = false;
    bFailed = false;
}

void ofShader::begin() {
    // Returns without a log line and leaves bInUse false, so the setters and end() that follow do
    // nothing either.
    if (!ofGLObjectsCanUseGL()) return;
    if (!bLoaded || program == 0) {
        ofLogError("ofShader") << "begin(): couldn't begin, shader not loaded";
        return;
    }
    glUseProgram(program);
    bInUse = true;
}

void ofShader::end() {
    if (!bInUse) return;
    bInUse = false;
    if (!ofGLContextIsCurrent()) return;
    // Textures bound for the program's samplers are unbound so later fixed-function drawing sees none.
    for (auto it = boundTextures.rbegin(); it != boundTextures.rend(); ++it) {
        glActiveTexture(GL_TEXTURE0 + it->first);
        glBindTexture(it->second, 0);
    }
    boundTextures.clear();
    // Unit 0 is made active again because later texture calls act on whichever unit was selected
    // last.
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
}

// Answers come from the cache after the first request. A name the program does not declare is
// stored as -1 too, so setting it every frame costs no repeated driver query.
GLint ofShader::getUniformLocation(const std::string& name) const {
    if (!bLoaded || program == 0) return -1;
    auto it = uniformLocations.find(name);
    if (it != uniformLocations.end()) return it->second;
    GLint loc = ofGLContextIsCurrent() ? glGetUniformLocation(program, name.c_str()) : -1;
    uniformLocations[name] = loc;
    return loc;
}

// Not cached: each call asks the driver, so fetch the location once and reuse it with the
// setAttribute functions.
GLint ofShader::getAttributeLocation(const std::string& name) const {
    if (!bLoaded || program == 0 || !ofGLContextIsCurrent()) return -1;
    return glGetAttribLocation(program, name.c_str());
}

// Uniform setters act only while the program is in use and the name is declared.
#define OF_SHADER_UNIFORM(call)                                                                              \
    if (!bInUse) return;                                                                                     \
    GLint loc = getUniformLocation(name);                                                                    \
    if (loc < 0) return;                                                                                     \
    call

// The macro expands to several statements with plain returns and a local loc, so it fits only void
// functions with a parameter called name, and only once per body.
void ofShader::setUniform1i(const std::string& name, int v1) {
    OF_SHADER_UNIFORM(glUniform1i(loc, v1));
}
void ofShader::setUniform2i(const std::string& name, int v1, int v2) {
    OF_SHADER_UNIFORM(glUniform2i(loc, v1, v2));
}
void ofShader::setUniform3i(const std::string& name, int v1, int v2, int v3) {
    OF_SHADER_UNIFORM(glUniform3i(loc, v1, v2, v3));
}
void ofShader::setUniform4i(const std::string& name, int v1, int v2, int v3, int v4) {
    OF_SHADER_UNIFORM(glUniform4i(loc, v1, v2, v3, v4));
}
void ofShader::setUniform1f(const std::string& name, float v1) {
    OF_SHADER_UNIFORM(glUniform1f(loc, v1));
}
void ofShader::setUniform2f(const std::string& name, float v1, float v2) {
    OF_SHADER_UNIFORM(glUniform2f(loc, v1, v2));
}
void ofShader::setUniform3f(const std::string& name, float v1, float v2, float v3) {
    OF_SHADER_UNIFORM(glUniform3f(loc, v1, v2, v3));
}
void ofShader::setUniform4f(const std::string& name, float v1, float v2, float v3, float v4) {
    OF_SHADER_UNIFORM(glUniform4f(loc, v1, v2, v3, v4));
}
void ofShader::setUniform2f(const std::string& name, const ofVec2f& v) {
    setUniform2f(name, v.x, v.y);
}
void ofShader::setUniform3f(const std::string& name, const ofVec3f& v) {
    setUniform3f(name, v.x, v.y, v.z);
}
void ofShader::setUniform4f(const std::string& name, const ofVec4f& v) {
    setUniform4f(name, v.x, v.y, v.z, v.w);
}
void ofShader::setUniform4f(const std::string& name, const ofFloatColor& c) {
    setUniform4f(name, c.r, c.g, c.b, c.a);
}
// In this and the other array setters count is the number of array elements, not of values:
// setUniform3fv with a count of 2 reads 6 floats from v.
void ofShader::setUniform1iv(const std::string& name, const int* v, int count) {
    OF_SHADER_UNIFORM(glUniform1iv(loc, count, v));
}
void ofShader::setUniform1fv(const std::string& name, const float* v, int count) {
    OF_SHADER_UNIFORM(glUniform1fv(loc, count, v));
}
void ofShader::setUniform2fv(const std::string& name, const float* v, int count) {
    OF_SHADER_UNIFORM(glUniform2fv(loc, count, v));
}
void ofShader::setUniform3fv(const std::string& name, const float* v, int count) {
    OF_SHADER_UNIFORM(glUniform3fv(loc, count, v));
}
void ofShader::setUniform4fv(const std::string& name, const float* v, int count) {
    OF_SHADER_UNIFORM(glUniform4fv(loc, count, v));
}
// GL_FALSE hands the 16 floats over untransposed. With count above 1, GL reads count x 16
// consecutive floats from m.getPtr(), so m must be the first of that many adjacent matrices.
void ofShader::setUniformMatrix4f(const std::string& name, const ofMatrix4x4& m, int count) {
    OF_SHADER_UNIFORM(glUniformMatrix4fv(loc, count, GL_FALSE, m.getPtr()));
}
#undef OF_SHADER_UNIFORM

void ofShader::setUniformTexture(const std::string& name, const ofTexture& tex, int textureLocation) {
    const ofTextureData& d = tex.getTextureData();
    setUniformTexture(name, d.textureTarget, d.textureID, textureLocation);
}

// The sampler receives the unit number, not the texture's id. For textureLocation 2 the texture is
// bound on GL_TEXTURE2, the uniform is set to 2, and (2, target) is recorded for end().
void ofShader::setUniformTexture(const std::string& name, int textureTarget, GLint textureID,
                                 int textureLocation) {
    if (!bInUse || !ofGLContextIsCurrent()) return;
    glActiveTexture(GL_TEXTURE0 + textureLocation);
    glBindTexture(textureTarget, textureID);
    glActiveTexture(GL_TEXTURE0);
    // Recorded before the uniform is set, so the texture is unbound by end() even when the program
    // does not declare the name.
    boundTextures.emplace_back(textureLocation, GLenum(textureTarget));
    setUniform1i(name, textureLocation);
}

// A location of -1 from getAttributeLocation() is ignored. The value is context state that applies
// to vertices drawn afterwards, whereas uniform values are stored in the program.
void ofShader::setAttribute1f(GLint location, float v1) {
    if (bInUse && location >= 0) glVertexAttrib1f(location, v1);
}
void ofShader::setAttribute2f(GLint location, float v1, float v2) {
    if (bInUse && location >= 0) glVertexAttrib2f(location, v1, v2);
}
void ofShader::setAttribute3f(GLint location, float v1, float v2, float v3) {
    if (bInUse && location >= 0) glVertexAttrib3f(location, v1, v2, v3);
}
void ofShader::setAttribute4f(GLint location, float v1, float v2, float v3, float v4) {
    if (bInUse && location >= 0) glVertexAttrib4f(location, v1, v2, v3, v4);
}
