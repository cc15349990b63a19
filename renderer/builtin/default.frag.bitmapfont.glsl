#version 120
// Signed distance field text: the page's alpha holds the distance, with the glyph edge at 0.5.

uniform sampler2D tex0;
uniform float smoothness;
uniform float thickness;
uniform vec4 outline_color;
uniform float outline;
uniform vec4 glow_color;
uniform float glow_threshold;
uniform float glow_amount;

varying vec2 tcoord;
varying vec4 color;

float edge(float value, float amount, float dist) {
    return smoothstep(value - amount, value + amount, dist);
}

float sample_edge(vec2 at, float width) {
    return smoothstep(0.5 - width, 0.5 + width, texture2D(tex0, at).a);
}

void main(void) {
    float dist = texture2D(tex0, tcoord).a;
    float smoothamt = smoothness * fwidth(dist);
    float alpha = edge(1.0 - thickness, smoothamt, dist);

    // Four extra samples a quarter texel apart keep small text from shimmering.
    float samplew = 0.5 * fwidth(dist);
    vec2 offset = 0.1767766953 * (dFdx(tcoord) + dFdy(tcoord));
    vec2 lo = tcoord - offset;
    vec2 hi = tcoord + offset;
    float sum = sample_edge(vec2(lo.x, lo.y), samplew) + sample_edge(vec2(hi.x, hi.y), samplew) +
                sample_edge(vec2(lo.x, hi.y), samplew) + sample_edge(vec2(hi.x, lo.y), samplew);
    alpha = (alpha + 0.5 * sum) / 3.0;

    vec4 final_color = vec4(color.rgb, color.a * alpha);

    if (outline > 0.0) {
        float o = 0.9 - outline * 0.9;
        float oa = edge(o, smoothamt, dist);
        final_color = mix(vec4(outline_color.rgb, outline_color.a * oa), final_color, alpha);
    }

    if (glow_amount > 0.0) {
        float g = 1.0 - glow_amount;
        float limit = g * glow_threshold;
        float ga = edge(g, limit, dist);
        final_color = mix(vec4(glow_color.rgb, glow_color.a * ga), final_color, final_color.a);
    }

    gl_FragColor = final_color;
}
