// The colour wheel of the colour-bank editor: a hue wheel whose saturation grows toward the rim, a
// brightness bar and a preview of the picked colour. Converts between pointer positions, a
// hue/saturation/value triple and a packed 0xRRGGBB colour; it takes no input of its own.
#pragma once

#include "ofColor.h"
#include "ofMesh.h"
#include "ofRectangle.h"
#include "ofTypes.h"
#include "ofVec2f.h"
#include "ofVec3f.h"

#include <array>

class colorPicker : public ofBaseDraws {
public:
    colorPicker();
    ~colorPicker() override = default;

    void draw(float x, float y) override;
    void draw(float x, float y, float w, float h) override;
    float getHeight() override { return dimensions.height; }
    float getWidth() override { return dimensions.width; }

    // Recomputes the layout for a new area; false when the area is unchanged.
    bool checkDimensions(int x, int y, int w, int h);
    // angle in degrees (any value), radius 0..1 (clamped), scale the brightness.
    static ofColor getCircularColor(float angle, float radius, float scale);

    void updateColor(int x, int y);
    void updateColorScale(int x, int y);
    void setColorRadius(float r) { colorRadius = r; }
    void setColorAngle(float a) { colorAngle = a * 360; }
    void setColor(int rgb);
    int getColor() const { return (color.r << 16) | (color.g << 8) | color.b; }
    int getRColor() const { return color.r; }
    int getGColor() const { return color.g; }
    int getBColor() const { return color.b; }

    ofColor color{255, 255, 255, 255};
    ofVec3f colorPoint{0, 0, 0};
    float colorScale = 1;
    float colorRadius = 0;
    float colorAngle = 0;
    ofRectangle dimensions;
    int wheelRadius = 0;
    int wheelPad = 0;
    ofRectangle wheelRect;
    ofRectangle scaleBarRect;
    ofRectangle colorRect;
    std::array<ofVec2f, 402> wheelPoints{};
    std::array<ofFloatColor, 402> wheelColors{};
    std::array<float, 4> wheelCache{{1, 0, 0, 0}}; // scale, radius, wheel x, wheel y
    bool wheelBuilt = false;
    int wheelBuilds = 0; // how many times the wheel arrays were computed
    std::array<ofVec2f, 4> scaleBarPoints{};
    std::array<ofFloatColor, 4> scaleBarColors{};

private:
    ofMesh wheelMesh;    // the wheel arrays as one triangle strip, rebuilt with them
    ofMesh scaleBarMesh; // the bar's gradient as a triangle fan
    void drawColorWheel();
    void drawColorPoint();
    void drawColorScaleBar();
    void drawColorRect();
};
