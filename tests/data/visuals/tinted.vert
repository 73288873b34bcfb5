// Hands a fixed blue to the fragment stage, so its use shows in the picture.
void main() {
    gl_FrontColor = vec4(0.0, 0.0, 1.0, 1.0);
    gl_Position = ftransform();
}
