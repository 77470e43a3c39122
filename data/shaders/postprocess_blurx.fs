#version 120
// One horizontal pass of the glow blur: a 9-tap gaussian whose taps are blurscale apart in texture
// coordinates (0.01 is 1.28 texels of the 128 x 128 glow buffer; the chain grows blurscale pass
// by pass). The pass writes bluralpha as alpha; the glow combine uses it as the glow's strength.
uniform sampler2D tex;
uniform float blurscale;
uniform float bluralpha;
varying vec2 uv;

void main()
{
    vec2 stepUv = vec2(blurscale, 0.0);
    // Gaussian with a deviation of two taps, normalised.
    vec3 sum = texture2D(tex, uv).rgb * 0.204164;
    sum += (texture2D(tex, uv + stepUv).rgb + texture2D(tex, uv - stepUv).rgb) * 0.180174;
    sum += (texture2D(tex, uv + 2.0 * stepUv).rgb + texture2D(tex, uv - 2.0 * stepUv).rgb) * 0.123832;
    sum += (texture2D(tex, uv + 3.0 * stepUv).rgb + texture2D(tex, uv - 3.0 * stepUv).rgb) * 0.066282;
    sum += (texture2D(tex, uv + 4.0 * stepUv).rgb + texture2D(tex, uv - 4.0 * stepUv).rgb) * 0.027630;
    gl_FragColor = vec4(sum, bluralpha);
}
