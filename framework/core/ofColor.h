// Colours: ofColor with 8-bit channels (ofColor_<unsigned char>) and ofFloatColor (0..1 floats).
// Hex colours are 0xRRGGBB; HSB components use the channel range (0..255 for ofColor).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <type_traits>

// Stores four channels of one type and converts between RGB, hex and HSB in float arithmetic. The
// setters bound their values to zero and limit() with clampChannel, which also cuts off the
// fraction for integer channels. To change one HSB component, the colour is read with getHsb and
// its channels are rebuilt with setHsb. Arithmetic operators build their results through the
// clamping constructors and keep the left operand's alpha.
template <class T> struct ofColorLimit {
    static constexpr float value() { return std::is_floating_point<T>::value ? 1.0f : float(std::numeric_limits<T>::max()); }
};

template <class T> class ofColor_ {
public:
    T r, g, b, a;

    static constexpr float limit() { return ofColorLimit<T>::value(); }

    ofColor_() : r(T(limit())), g(T(limit())), b(T(limit())), a(T(limit())) {}
    ofColor_(float r_, float g_, float b_, float a_ = limit()) { set(r_, g_, b_, a_); }
    ofColor_(float gray, float a_ = limit()) { set(gray, a_); }
    ofColor_(const ofColor_& c, float a_) : r(c.r), g(c.g), b(c.b) { a = clampChannel(a_); }
    template <class U> ofColor_(const ofColor_<U>& c) {
        // Converting between ranges rounds to the nearest step of the target range.
        const float f = limit() / ofColor_<U>::limit();
        // Half a step turns the cut made by the cast into rounding: a float channel of 0.5 gives
        // 127.5 + 0.5 = 128 in 8 bits, not 127. Full scale gives 255.5, which the clamp brings
        // back to 255.
        const float bias = std::is_integral<T>::value ? 0.5f : 0.0f;
        r = clampChannel(c.r * f + bias);
        g = clampChannel(c.g * f + bias);
        b = clampChannel(c.b * f + bias);
        a = clampChannel(c.a * f + bias);
    }

    static T clampChannel(float v) {
        // Only NaN differs from itself; it becomes 0 because converting it to an integer type is
        // undefined.
        if (!(v == v)) return T(0);
        // The clamp must come before the cast, since a float outside an integer type's range has
        // no defined conversion. In an 8-bit channel 300 becomes 255 and 200.9 becomes 200.
        v = std::min(std::max(v, 0.0f), limit());
        return T(v);
    }

    void set(float r_, float g_, float b_, float a_ = limit()) {
        r = clampChannel(r_);
        g = clampChannel(g_);
        b = clampChannel(b_);
        a = clampChannel(a_);
    }
    void set(float gray, float a_ = limit()) { set(gray, gray, gray, a_); }
    void set(const ofColor_& c) { *this = c; }

    // 0xRRGGBB; the channels are scaled to this colour's range.
    void setHex(int hex, float alpha = limit()) {
        // This is 1 for 8-bit channels, 257 for 16-bit ones and 1/255 for floats, so 0xff reaches
        // the full limit.
        const float f = limit() / 255.0f;
        r = clampChannel(((hex >> 16) & 0xff) * f);
        g = clampChannel(((hex >> 8) & 0xff) * f);
        b = clampChannel((hex & 0xff) * f);
        a = clampChannel(alpha);
    }
    int getHex() const {
        const float f = 255.0f / limit();
        return (int(std::lround(r * f)) << 16) | (int(std::lround(g * f)) << 8) | int(std::lround(b * f));
    }
    static ofColor_ fromHex(int hex, float alpha = limit()) {
        ofColor_ c;
        c.setHex(hex, alpha);
        return c;
    }
    static ofColor_ fromHsb(float h, float s, float br, float alpha = limit()) {
        ofColor_ c;
        c.setHsb(h, s, br, alpha);
        return c;
    }

    float getBrightness() const { return float(std::max({r, g, b})); }
    float getLightness() const { return (float(r) + float(g) + float(b)) / 3.0f; }
    float getSaturation() const {
        float mx = getBrightness();
        if (mx <= 0) return 0;
        float mn = float(std::min({r, g, b}));
        return (mx - mn) / mx * limit();
    }
    // Hue in this colour's channel range (0..255 for 8-bit colours).
    float getHue() const {
        float h, s, br;
        getHsb(h, s, br);
        return h;
    }
    float getHueAngle() const { return getHue() * 360.0f / limit(); }
    void getHsb(float& hue, float& saturation, float& brightness) const {
        const float R = float(r), G = float(g), B = float(b);
        const float mx = std::max({R, G, B}), mn = std::min({R, G, B});
        brightness = mx;
        // Equal channels have no hue and would divide by zero in the hue step; black would do so
        // in the saturation too.
        if (mx <= 0 || mx == mn) {
            hue = 0;
            saturation = 0;
            return;
        }
        saturation = (mx - mn) / mx * limit();
        float h6;
        // h6 counts sixths of the colour circle from red, with the offsets 2 and 4 placing green
        // and blue. (255, 128, 0) gives 128 / 255 = 0.502, a hue of about 21.3.
        if (R == mx)
            h6 = (G - B) / (mx - mn);
        else if (G == mx)
            h6 = 2 + (B - R) / (mx - mn);
        else
            h6 = 4 + (R - G) / (mx - mn);
        // Reds leaning to blue come out negative: (255, 0, 128) gives -0.502, which becomes 5.498,
        // a hue of about 233.7.
        if (h6 < 0) h6 += 6;
        hue = h6 / 6.0f * limit();
    }
    void setHsb(float hue, float saturation, float brightness, float alpha) {
        setHsb(hue, saturation, brightness);
        a = clampChannel(alpha);
    }
    void setHsb(float hue, float saturation, float brightness) {
        const float L = limit();
        saturation = std::min(std::max(saturation, 0.0f), L);
        brightness = std::min(std::max(brightness, 0.0f), L);
        if (saturation <= 0) {
            r = g = b = clampChannel(brightness);
            return;
        }
        // Hue wraps where saturation and brightness clamp: in the 8-bit range 255 is red again,
        // and -42.5 becomes 212.5.
        float h = std::fmod(hue, L);
        if (h < 0) h += L;
        float h6 = h / L * 6.0f;
        // Adding L to a tiny negative hue can round to L itself, which makes h6 equal 6; the
        // remainder sends that to sector 0.
        int sector = int(std::floor(h6)) % 6;
        float f = h6 - std::floor(h6);
        float s = saturation / L;
        // Across a sector p is the lowest channel, q falls from brightness to p and t rises from p
        // to brightness. With hue 21.25, saturation 255 and brightness 200, f is 0.5, so p = 0 and
        // q = t = 100.
        float p = brightness * (1 - s), q = brightness * (1 - s * f), t = brightness * (1 - s * (1 - f));
        float R, G, B;
        switch (sector) {
        case 0: R = brightness; G = t; B = p; break;
        case 1: R = q; G = brightness; B = p; break;
        case 2: R = p; G = brightness; B = t; break;
        case 3: R = p; G = q; B = brightness; break;
        case 4: R = t; G = p; B = brightness; break;
        default: R = brightness; G = p; B = q; break;
        }
        r = clampChannel(R);
        g = clampChannel(G);
        b = clampChannel(B);
    }
    void setHue(float hue) {
        float h, s, br;
        getHsb(h, s, br);
        setHsb(hue, s, br);
    }
    // A grey reads as hue 0, so raising its saturation turns it red: (128, 128, 128) at 255
    // becomes (128, 0, 0).
    void setSaturation(float saturation) {
        float h, s, br;
        getHsb(h, s, br);
        setHsb(h, saturation, br);
    }
    // Brightness is clamped to the channel range.
    void setBrightness(float brightness) {
        // Black carries no hue or saturation, so brightening it gives a grey, and a colour taken
        // down to 0 does not get its hue back.
        float h, s, br;
        getHsb(h, s, br);
        setHsb(h, s, brightness);
    }
    // The amount is not limited but the results are, alpha included. 0 keeps the colour, 1 gives
    // the target, and going from 0 to 255 at 0.5 stores 127 in an 8-bit channel.
    ofColor_& lerp(const ofColor_& target, float amount) {
        set(r + (target.r - float(r)) * amount, g + (target.g - float(g)) * amount, b + (target.b - float(b)) * amount,
            a + (target.a - float(a)) * amount);
        return *this;
    }
    ofColor_ getLerped(const ofColor_& target, float amount) const { return ofColor_(*this).lerp(target, amount); }
    ofColor_ getInverted() const { return ofColor_(limit() - r, limit() - g, limit() - b, a); }
    ofColor_& invert() { *this = getInverted(); return *this; }
    // Scales the brightest channel up to the limit and the others with it: (100, 50, 0) becomes
    // (255, 127, 0). Black is left alone, as its brightness is the divisor.
    ofColor_& normalize() {
        float br = getBrightness();
        if (br > 0) set(r * limit() / br, g * limit() / br, b * limit() / br, a);
        return *this;
    }
    ofColor_ getClamped() const { return *this; }
    ofColor_& clamp() { return *this; }

    bool operator==(const ofColor_& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ofColor_& c) const { return !(*this == c); }
    ofColor_ operator+(const ofColor_& c) const { return ofColor_(float(r) + c.r, float(g) + c.g, float(b) + c.b, a); }
    ofColor_ operator-(const ofColor_& c) const { return ofColor_(float(r) - c.r, float(g) - c.g, float(b) - c.b, a); }
    ofColor_ operator*(float f) const { return ofColor_(r * f, g * f, b * f, a); }
    ofColor_ operator/(float f) const { return f == 0 ? *this : ofColor_(r / f, g / f, b / f, a); }
    ofColor_& operator+=(const ofColor_& c) { *this = *this + c; return *this; }
    ofColor_& operator-=(const ofColor_& c) { *this = *this - c; return *this; }
    ofColor_& operator*=(float f) { *this = *this * f; return *this; }
    T& operator[](int i) { return (&r)[i]; }
    T operator[](int i) const { return (&r)[i]; }
    T* v() { return &r; }

    static const ofColor_ white, black, red, green, blue, gray;
};

template <class T> const ofColor_<T> ofColor_<T>::white(limit(), limit(), limit());
template <class T> const ofColor_<T> ofColor_<T>::black(0, 0, 0);
template <class T> const ofColor_<T> ofColor_<T>::red(limit(), 0, 0);
template <class T> const ofColor_<T> ofColor_<T>::green(0, limit(), 0);
template <class T> const ofColor_<T> ofColor_<T>::blue(0, 0, limit());
template <class T> const ofColor_<T> ofColor_<T>::gray(limit() / 2, limit() / 2, limit() / 2);

using ofColor = ofColor_<unsigned char>;
using ofFloatColor = ofColor_<float>;
using ofShortColor = ofColor_<unsigned short>;

// The casts make 8-bit channels print as numbers; a stream would write an unsigned char as a
// character.
template <class T> std::ostream& operator<<(std::ostream& os, const ofColor_<T>& c) {
    return os << float(c.r) << ", " << float(c.g) << ", " << float(c.b) << ", " << float(c.a);
}
