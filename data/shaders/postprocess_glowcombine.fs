#version 120
// Final glow pass, added onto the frame: the sharp image plus the blurred glow, the glow
// weighted by the alpha the last blur pass wrote.
uniform sampler2D tex0;  // sharp full-resolution image
uniform sampler2D tex1;  // blurred glow buffer
varying vec2 uv;

void main()
{
    vec3 base = texture2D(tex0, uv).rgb;
    vec4 glow = texture2D(tex1, uv);
    gl_FragColor = vec4(base + glow.rgb * glow.a, 1.0);
}
