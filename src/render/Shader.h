#pragma once
// The game's 22 GLSL programs, one per GLSL_ShaderType: every effect twice,
// once with the world vertex stage (shaders/Basic.vert, camera matrix) and
// once with the screen vertex stage (shaders/HUD.vert). Drawing code selects
// a program and then sets uniforms and attributes on the current program.
// Two more programs, the layered twins of Normal and HUD, serve merged draws.
// Uses: base, render; GL.

#include <GL/glew.h>

#include <string>

#include "Enums.h"

// Attribute locations every program is linked with, so one vertex layout
// serves a program and its layered twin alike. Only merged draws enable
// arrays for "color" and "layer"; for every other draw "color" reads its
// generic value, which program loading sets to (1, 1, 1, 1).
constexpr GLuint PositionAttribute = 0;
constexpr GLuint UvAttribute = 1;
constexpr GLuint VertexColorAttribute = 3;
constexpr GLuint TextureLayerAttribute = 4;

// Builds every program; a failing program is reported and stays 0.
void LoadShaderPrograms();
void DeleteShaderPrograms();

// 0 when a stage does not compile or the program does not link.
GLuint BuildProgram(const char* vertexPath, const char* fragmentPath);
// The file's lines, each ended by "\n"; empty (and reported) when unreadable.
std::string ReadShaderFile(const char* path);

GLuint ShaderProgram(GLSL_ShaderType type);

// The twin of the Normal or HUD program that merged draws use: the same
// vertex stage, with the texture read from the layer "layer" of the texture
// array bound on unit 0 (shaders/BasicLayers.frag). 0 for any other program
// and when the twin did not build.
GLuint LayeredTwinProgram(GLuint program);

// The HUD program's twin that shows the scene with a brightness applied
// (shaders/ScreenBrightness.frag, uniform "Brightness"); 0 when it did not build.
GLuint ScreenBrightnessProgram();

// The program drawing uses from now on (0 selects none).
void SelectProgram(GLSL_ShaderType type);
void SelectProgramName(GLuint program);
GLuint CurrentProgram();
// Makes the selected program GL's current one; every draw calls it first.
void BindSelectedProgram();

// Uniforms and attributes of the current program, by name. Locations are
// looked up once per program and name and then reused; a uniform given the
// value it already holds is not written again.
GLint CurrentUniformLocation(const char* name);
GLint CurrentAttributeLocation(const char* name);
void SetUniform1f(const char* name, float value);
void SetUniform1i(const char* name, int value);
void SetUniform2f(const char* name, float x, float y);
void SetUniform4f(const char* name, float x, float y, float z, float w);
void SetUniformMatrix3(const char* name, const float rowMajor[9]);
// Gives the current program's uniform `name` (1, 2, 4 or 9 floats) the value
// the same uniform holds in `source`.
void CopyUniformFrom(GLuint source, const char* name, int floats);

// Forgets the cached program binding, locations and uniform values (after
// code outside the renderer called glUseProgram or glUniform, and when
// programs are rebuilt).
void ForgetProgramCache();
