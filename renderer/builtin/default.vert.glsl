#version 120

attribute vec3 vertexPosition;
attribute vec2 vertexTCoord;
attribute vec4 vertexColor;
attribute vec3 vertexNormal;

uniform mat4 projectionMatrix;
uniform mat4 modelViewMatrix;

varying vec2 tcoord;
varying vec4 color;

void main(void) {
    // Read so the attribute stays active and keeps its bound index.
    vec3 normal = vertexNormal;
    gl_Position = projectionMatrix * modelViewMatrix * vec4(vertexPosition, 1.0);
    tcoord = vertexTCoord;
    color = vertexColor;
    gl_PointSize = 1.0;
}
