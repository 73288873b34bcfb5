// Red on the left half, green on the lower half of the output (gl_FragCoord origin bottom-left).
uniform vec2 resolution;
void main() {
    vec2 p = gl_FragCoord.xy / resolution;
    gl_FragColor = vec4(p.x < 0.5 ? 1.0 : 0.0, p.y < 0.5 ? 1.0 : 0.0, 0.0, 1.0);
}
