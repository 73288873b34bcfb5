// Shows the uniforms in eight vertical bands, left to right.
uniform float time;
uniform vec2 resolution;
uniform vec3 color1;
uniform vec3 color2;
uniform vec3 color3;
uniform vec3 color4;
uniform float eq1;
uniform float eq2;
uniform float eq3;
uniform float banger;
uniform int breaker;
uniform int mode;
uniform float shift;
uniform float par1;
uniform float par2;
void main() {
    int band = int(gl_FragCoord.x / resolution.x * 8.0);
    vec3 c = vec3(0.0);
    if (band == 0) c = color1;
    else if (band == 1) c = color2;
    else if (band == 2) c = color3;
    else if (band == 3) c = color4;
    else if (band == 4) c = vec3(eq1, eq2, eq3);
    else if (band == 5) c = vec3(par1 * 0.5 + 0.5, par2 * 0.5 + 0.5, banger);
    else if (band == 6) c = vec3(float(mode) / 8.0, float(breaker), shift);
    else c = vec3(resolution.x / 1024.0, resolution.y / 1024.0, time / 100.0);
    gl_FragColor = vec4(c, 1.0);
}
