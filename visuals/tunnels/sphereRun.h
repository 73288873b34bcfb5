// Drawing many lit spheres in a row without the work no pixel shows. A sphere wholly outside the
// view volume is left out; so is one wholly hidden behind a nearer opaque sphere of the same run.
// An opaque sphere wholly beyond the near plane is drawn without blending and with its back faces
// culled, since its front faces cover them and its colour replaces what lies behind. The picture
// is the one ofDrawSphere gives for each sphere in turn.
#pragma once

#include "ofGLStateScopes.h"
#include "ofMatrix4x4.h"

#include <optional>
#include <vector>

namespace tunnels {

// The six planes of the view volume of a projection and model-view, in the model-view's own frame.
class viewVolume {
public:
    // The view volume of clip coordinates = (local point) x modelView x projection.
    viewVolume(const ofMatrix4x4& modelView, const ofMatrix4x4& projection);
    // The view volume of the renderer's current matrices.
    static viewVolume current();

    // Whether a ball at (x, y, z) of the given radius may reach into the view volume (false only
    // when it lies wholly outside one of its planes).
    bool reaches(float x, float y, float z, float radius) const;
    // Whether the ball lies wholly beyond the near plane (the eye is then outside it, and nothing of
    // it is clipped away in front).
    bool beyondNear(float x, float y, float z, float radius) const;

private:
    double distance(int plane, float x, float y, float z) const;
    double planes[6][4]; // a x + b y + c z + d, (a, b, c) of unit length; near is planes[4]
};

// A run of ofDrawSphere calls. The caller's place(i) sets the model-view and colour of sphere i and
// calls sphere() with its centre and radius, as it would call ofDrawSphere; draw(count, place) calls
// it for every sphere. Under a GL renderer it does so twice: once inside a pushed matrix to learn
// where each sphere lies, then to draw the ones that show, so that the matrices and colours each
// drawn sphere meets are those it would meet without the run. Any other renderer is handed every
// sphere (a recording keeps what the preset asks for). The projection, depth state and sphere
// resolution are read when the run is made: make it after the camera has begun. GL state is as
// before when draw returns.
class sphereRun {
public:
    sphereRun();
    sphereRun(const sphereRun&) = delete;
    sphereRun& operator=(const sphereRun&) = delete;

    // Returns how many spheres were drawn.
    template <class Place> int draw(int count, Place place) {
        if (!gl) {
            phase = immediate;
            for (int i = 0; i < count; ++i)
                place(i);
            return count;
        }
        begin(count);
        for (int i = 0; i < count; ++i)
            place(i);
        choose();
        for (int i = 0; i < count; ++i)
            place(i);
        return finish();
    }
    void sphere(float x, float y, float z, float radius);

private:
    struct placed {
        ofMatrix4x4 modelView;
        float x, y, z, radius;
        bool replaces; // its colour replaces what lies behind (opaque, blending by alpha or none)
        bool closed;   // and it keeps farther fragments out: filled, depth-tested, none of it cut
                       // away at the near plane
        bool rigid;    // its model-view scales all axes alike, so it stays a ball in the eye's frame
        float eye[3];  // centre in the eye's frame
        float eyeRadius;
        bool drawn;
    };
    enum Phase { immediate, locating, drawing };
    void begin(int count);
    void locate(float x, float y, float z, float radius);
    void choose();
    void hide();
    void drawPlaced(const placed& s);
    int finish();

    Phase phase = immediate;
    bool gl = false;          // drawing through GL, where leaving work out saves something
    bool depthHides = false;  // the depth state hides farther fragments, and face culling is free
    bool perspective = false; // the projection sees from the eye at the origin
    bool styleBlends = false; // the style's blending is on
    int frontFace = 0;        // GL's front-face winding
    int resolution = 0;       // the sphere resolution, for the mesh's inner radius
    ofMatrix4x4 projection;
    std::vector<placed> spheres;
    size_t next = 0; // the sphere drawn next
    // While the spheres are drawn: face culling, where it is free, and blending, where the style
    // blends; each put back as found when the run ends.
    std::optional<ofScopedFaceCulling> culling;
    std::optional<ofScopedGLEnable> blending;
};

} // namespace tunnels
