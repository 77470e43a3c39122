#version 120
// Negative image mixed over the original by blendfactor (0 original, 1 fully inverted).
uniform sampler2D tex;
uniform float blendfactor;
varying vec2 uv;

void main()
{
    vec3 c = texture2D(tex, uv).rgb;
    gl_FragColor = vec4(mix(c, vec3(1.0) - c, blendfactor), 1.0);
}
