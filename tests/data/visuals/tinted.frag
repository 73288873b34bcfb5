// Paints the colour its vertex stage hands over.
void main() { gl_FragColor = gl_Color; }
