#version 120
// Glow source shaping: raising the reduced image to a power keeps the highlights and drops
// the mid-tones, so only bright parts glow.
uniform sampler2D tex0;
uniform float expfactor;  // the power; 1 leaves the image as it is
varying vec2 uv;

void main()
{
    vec4 c = texture2D(tex0, uv);
    gl_FragColor = vec4(pow(max(c.rgb, vec3(0.0)), vec3(expfactor)), c.a);
}
