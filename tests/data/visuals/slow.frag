// A shader preset whose frame would take seconds on the software rasteriser the tests run on
// (single-threaded, 1024 by 768): a long loop per pixel that the compiler cannot fold away.
uniform float time;
uniform vec2 resolution;
uniform float par1;

void main() {
    vec2 p = gl_FragCoord.xy / resolution;
    float a = p.x + time * 1e-3;
    for (int i = 0; i < 8000; ++i)
        a = fract(a * 1.7 + p.y + par1);
    gl_FragColor = vec4(a, p, 1.0);
}
