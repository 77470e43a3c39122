#version 120
// Feedback flow: the target's previous image is carried along the flow field, jittered by the
// grain and slowly faded, so whatever is drawn into it leaves flowing, dissolving trails.
//
// Flow texture channels: red and green are a velocity around 0.5 (0 = full left/down,
// 1 = full right/up in texture space); blue is a scalar field whose curl adds swirl.
// With the caustics feed (grey-ish light patterns) the light itself pushes and swirls the
// image, and brighter light keeps the trails longer.
uniform sampler2D sourcetexture;      // previous content, read where the flow comes from
uniform sampler2D destinationtexture; // previous content, read in place
uniform sampler2D feedtexture;        // flow field or caustics
uniform sampler2D randomtexture;      // grain, one of three frames picked per pass
uniform float effecttime;             // effect clock (scene position times a modifier)
uniform float effectspeed;            // speed of the flow and of its drift
uniform float feedpower;              // displacement per pass along the flow, texture units
uniform float noisepower;             // random displacement per pass, texture units
uniform float vorticity;              // weight of the swirl from the blue channel's curl
varying vec2 uv;

const float texel = 1.0 / 256.0;

float field(vec2 p)
{
    return texture2D(feedtexture, fract(p)).b;
}

void main()
{
    float phase = effecttime * effectspeed;
    // The flow field drifts slowly so the currents are never quite the same.
    vec2 fuv = uv + vec2(0.31, 0.17) * phase;
    vec4 feed = texture2D(feedtexture, fract(fuv));

    vec2 flow = feed.rg * 2.0 - 1.0;
    float h = 2.0 * texel;
    vec2 grad = vec2(field(fuv + vec2(h, 0.0)) - field(fuv - vec2(h, 0.0)),
                     field(fuv + vec2(0.0, h)) - field(fuv - vec2(0.0, h))) / (2.0 * h);
    // Curl of the scalar field, scaled so a typical swirl is about as fast as the flow.
    vec2 swirl = vec2(grad.y, -grad.x) * 0.12;

    vec2 grainUv = fract(uv * 3.0 + vec2(phase * 1.7, phase * 2.3));
    vec2 noise = vec2(texture2D(randomtexture, grainUv).r,
                      texture2D(randomtexture, fract(grainUv + vec2(0.43, 0.71))).r) - 0.45;

    vec2 displacement = effectspeed * feedpower * (flow + vorticity * swirl) + noisepower * noise;

    vec3 moved = texture2D(sourcetexture, uv - displacement).rgb;
    vec3 still = texture2D(destinationtexture, uv).rgb;
    vec3 colour = mix(moved, still, 0.06);

    // Fade: brighter feed keeps the trail longer. The small constant takes every value down
    // by at least one step of an 8-bit target, so trails end in black instead of a stuck haze.
    float light = dot(feed.rgb, vec3(0.299, 0.587, 0.114));
    float keep = 0.95 + 0.035 * light;
    colour = max(colour * keep - 1.5 / 255.0, 0.0);

    gl_FragColor = vec4(colour, 1.0);
}
