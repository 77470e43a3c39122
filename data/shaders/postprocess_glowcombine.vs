#version 120
// Full-screen and textured quads: fixed-function transform, texture coordinates of unit 0 passed on.
varying vec2 uv;

void main()
{
    uv = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
