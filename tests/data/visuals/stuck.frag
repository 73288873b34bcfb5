// A shader preset whose one frame would take a quarter of an hour on the software rasteriser the
// tests run on (single-threaded, 1024 by 768): a frame stuck for as long as any test looks.
uniform float time;
uniform vec2 resolution;
uniform float par1;

void main() {
    vec2 p = gl_FragCoord.xy / resolution;
    float a = p.x + time * 1e-3;
    for (int i = 0; i < 1000000; ++i)
        a = fract(a * 1.7 + p.y + par1);
    gl_FragColor = vec4(a, p, 1.0);
}
