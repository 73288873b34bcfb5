// Toon pass: a Laplacian of the picture marks black lines; the picture is lit by OpenGL light 0
// (ambient + diffuse, optional specular) and each channel rounded to thirds.
#include "ToonPass.h"

#include "ofGLUtils.h"

#include <cmath>

namespace fx {
namespace {

const char* const kVertexSource = R"(#version 120
varying vec3 v;
varying vec3 N;
void main() {
    v = vec3(gl_ModelViewMatrix * gl_Vertex);
    N = normalize(gl_NormalMatrix * gl_Normal);
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
)";

const char* const kFragmentSource = R"(#version 120
uniform sampler2D normalImage;
uniform float textureSizeX;
uniform float textureSizeY;
uniform float normalEdgeThreshold;
uniform float qLevel;
uniform int bSpecular;
uniform vec4 ambient;
uniform vec4 diffuse;
uniform vec4 specular;
uniform float shinyness;
varying vec3 v;
varying vec3 N;
vec3 getNormal(vec2 st) {
    return texture2D(normalImage, clamp(st, 0.001, 0.999)).rgb;
}
void main() {
    float dx = 1.0 / textureSizeX;
    float dy = 1.0 / textureSizeY;
    vec2 st = gl_TexCoord[0].st;
    // Away from the border the clamped centre sample is the unclamped one: fetch it once.
    vec4 centre = texture2D(normalImage, clamp(st, 0.001, 0.999));
    vec4 picture = centre;
    if (st != clamp(st, 0.001, 0.999)) picture = texture2D(normalImage, st);
    vec3 laplace = abs(-4.0 * centre.rgb + getNormal(st + vec2(dx, 0.0)) + getNormal(st + vec2(-dx, 0.0))
                       + getNormal(st + vec2(0.0, -dy)) + getNormal(st + vec2(0.0, dy)));
    bool edge = laplace.r > normalEdgeThreshold || laplace.g > normalEdgeThreshold
                || laplace.b > normalEdgeThreshold;
    vec4 line = edge ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0);
    vec3 L = normalize(gl_LightSource[0].position.xyz - v);
    vec4 diffuseTerm = clamp(picture * diffuse * max(dot(N, L), 0.0), 0.0, 1.0);
    vec4 color = ambient + diffuseTerm;
    if (bSpecular == 1) {
        vec3 E = normalize(-v);
        vec3 R = normalize(-reflect(L, N));
        color += clamp(specular * pow(max(dot(R, E), 0.0), shinyness), 0.0, 1.0);
    }
    float alpha = color.a;
    color = floor(0.5 + qLevel * color) / qLevel;
    color.a = alpha;
    gl_FragColor = color * line;
}
)";

} // namespace

ToonPass::ToonPass(const ofVec2f& aspect, bool arb, const ofVec4f& ambientColor, const ofVec4f& diffuseColor,
                   const ofVec4f& specularColor, bool isSpecular, float shinyness)
    : RenderPass(aspect, arb, "toon"), ambientColor(ambientColor), diffuseColor(diffuseColor),
      specularColor(specularColor), isSpecular(isSpecular), shinyness(shinyness) {
    buildShader(shader, kFragmentSource, kVertexSource);
}

// Away from the border every read lands on a texel centre of a same-sized read buffer, where nearest
// filtering gives the linear result; within about 0.1% of the size plus a pixel of the border the
// clamp moves reads off the centres, and linear filtering stays there.
void ToonPass::cover(ofFbo& readFbo, ofFbo& writeFbo) {
    const int w = int(writeFbo.getWidth()), h = int(writeFbo.getHeight());
    if (readFbo.getWidth() != w || readFbo.getHeight() != h) {
        texturedQuad(0, 0, float(w), float(h), 1, 1);
        return;
    }
    const int marginX = int(std::ceil(0.001 * w + 0.5)) + 1;
    const int marginY = int(std::ceil(0.001 * h + 0.5)) + 1;
    coverNearestInside(readFbo.getTextureReference(), w, h, marginX, marginY);
}

void ToonPass::render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) {
    // The quad faces the viewer; whatever normal the scene's drawing left current would tilt the lighting.
    if (ofGLObjectsCanUseGL()) glNormal3f(0, 0, 1);
    drawShaderQuad(
        shader, readFbo, writeFbo, "normalImage",
        [&] {
            shader.setUniform1f("textureSizeX", writeFbo.getWidth());
            shader.setUniform1f("textureSizeY", writeFbo.getHeight());
            shader.setUniform1f("normalEdgeThreshold", 0.2f);
            shader.setUniform1f("qLevel", 3.0f);
            shader.setUniform1i("bSpecular", isSpecular ? 1 : 0);
            shader.setUniform4f("ambient", ambientColor);
            shader.setUniform4f("diffuse", diffuseColor);
            shader.setUniform4f("specular", specularColor);
            shader.setUniform1f("shinyness", shinyness);
        },
        [&] { cover(readFbo, writeFbo); });
}

} // namespace fx
