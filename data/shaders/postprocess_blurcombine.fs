#version 120
// Soft-focus pass: the sharp image and its blur mixed by bluralpha (0 sharp, 1 fully blurred).
uniform sampler2D tex0;  // sharp image
uniform sampler2D tex1;  // blurred image
uniform float bluralpha;
varying vec2 uv;

void main()
{
    vec3 sharp = texture2D(tex0, uv).rgb;
    vec3 soft = texture2D(tex1, uv).rgb;
    gl_FragColor = vec4(mix(sharp, soft, clamp(bluralpha, 0.0, 1.0)), 1.0);
}
