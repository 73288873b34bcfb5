// The pass base class: default render forms, the textured quad every shader pass covers its
// write buffer with, and shader building from source text. Leans on ofFbo/ofShader and raw GL
// immediate mode (guarded, so nothing touches GL under the recording renderer).
#include "RenderPass.h"

#include "ofGLStateScopes.h"
#include "ofGLUtils.h"

namespace fx {

RenderPass::RenderPass(const ofVec2f& aspect, bool arb, const std::string& name)
    : aspect(aspect), arb(arb), name(name), enabled(true) {}

void RenderPass::render(ofFbo& readFbo, ofFbo& writeFbo, ofTexture& depth) {
    render(readFbo, writeFbo);
}

void RenderPass::render(ofFbo& readFbo, ofFbo& writeFbo) {}

bool RenderPass::hasArbShader() {
    return false;
}

void RenderPass::texturedQuad(float x, float y, float w, float h, float s, float t) {
    if (!ofGLObjectsCanUseGL()) return;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x, y, 0);
    glTexCoord2f(s, 0);
    glVertex3f(x + w, y, 0);
    glTexCoord2f(s, t);
    glVertex3f(x + w, y + h, 0);
    glTexCoord2f(0, t);
    glVertex3f(x, y + h, 0);
    glEnd();
}

void RenderPass::coverNearestInside(ofTexture& tex, int w, int h, int marginX, int marginY) {
    if (!ofGLObjectsCanUseGL() || 2 * marginX >= w || 2 * marginY >= h) {
        texturedQuad(0, 0, float(w), float(h), 1, 1);
        return;
    }
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    ofScopedGLEnable scissor(GL_SCISSOR_TEST, true);
    {
        ofScopedNearestFilter nearest(tex);
        glScissor(marginX, marginY, w - 2 * marginX, h - 2 * marginY);
        texturedQuad(0, 0, float(w), float(h), 1, 1);
    }
    const GLint frame[4][4] = {{0, 0, w, marginY},
                               {0, h - marginY, w, marginY},
                               {0, marginY, marginX, h - 2 * marginY},
                               {w - marginX, marginY, marginX, h - 2 * marginY}};
    for (const auto& r : frame) {
        glScissor(r[0], r[1], r[2], r[3]);
        texturedQuad(0, 0, float(w), float(h), 1, 1);
    }
    glScissor(box[0], box[1], box[2], box[3]);
}

void RenderPass::buildShader(ofShader& shader, const std::string& fragment, const std::string& vertex) {
    if (!vertex.empty()) shader.setupShaderFromSource(GL_VERTEX_SHADER, vertex);
    shader.setupShaderFromSource(GL_FRAGMENT_SHADER, fragment);
    shader.linkProgram();
}

} // namespace fx
