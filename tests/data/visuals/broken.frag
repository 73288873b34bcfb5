// Does not compile: it uses a name it never declares.
void main() {
    gl_FragColor = vec4(undeclaredThing, 1.0);
}
