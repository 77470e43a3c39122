#version 120
// Title logos. Each logo shows through the film grain: a faint logo is a grainy, sparkling
// ghost of itself and it firms up to solid light as its alpha rises. The two logos use
// opposite halves of the grain, so during the cross-fade they interleave.
uniform sampler2D tex0;   // first logo
uniform sampler2D tex1;   // second logo
uniform sampler2D tex2;   // grain, one of three frames picked per pass
uniform float groupalpha; // first logo's fade with flicker
uniform float titlealpha; // second logo's fade with flicker
uniform vec3 colormod;    // tint (white on screen, a colour in the feedback pass)
varying vec2 uv;

// Strength of a logo texel: the alpha, shaped by the grain. Below the texel's grain threshold
// only a grainy remnant shows, so weak passes (the faint feedback pass) still carry the logo.
float reveal(float alpha, float grain)
{
    float solid = smoothstep(grain - 0.30, grain + 0.08, alpha * 1.25);
    return alpha * mix(0.15 + 0.7 * grain, 1.0, solid);
}

void main()
{
    // The flicker makes the alphas differ every pass; they double as a random grain offset
    // and a tiny gate weave so the three grain frames never line up the same way twice.
    vec2 jitter = fract(vec2(groupalpha * 91.7 + titlealpha * 13.3, groupalpha * 47.1 + titlealpha * 71.9));
    vec2 weave = (jitter - 0.5) * vec2(0.0016, 0.0024);

    vec4 a = texture2D(tex0, uv + weave);
    vec4 b = texture2D(tex1, uv + weave);

    // Screen-space grain, wrapped by hand since the unit's wrap mode is not ours to choose.
    float grain = texture2D(tex2, fract(gl_FragCoord.xy / 512.0 + jitter)).r;

    float wa = a.a * reveal(groupalpha, grain);
    float wb = b.a * reveal(titlealpha, 1.0 - grain);
    float light = 0.8 + 0.4 * grain;

    // Drawn with additive blending, so the colour carries the strength and alpha stays 1.
    vec3 colour = (a.rgb * wa + b.rgb * wb) * light * colormod;
    gl_FragColor = vec4(colour, 1.0);
}
