#version 120

uniform sampler2D tex0;

varying vec2 tcoord;
varying vec4 color;

void main(void) {
    gl_FragColor = color * texture2D(tex0, tcoord);
}
