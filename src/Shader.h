#pragma once
// The game's 22 GLSL programs, one per GLSL_ShaderType: every effect twice,
// once with the world vertex stage (shaders/Basic.vert, camera matrix) and
// once with the screen vertex stage (shaders/HUD.vert). Drawing code selects
// a program and then sets uniforms and attributes on the current program.

#include <GL/glew.h>

#include <string>

#include "Enums.h"

// Every program takes its per-vertex "color" at this location. Only batched
// particle draws enable an array there; for every other draw the attribute
// reads its generic value, which program loading sets to (1, 1, 1, 1).
constexpr GLuint VertexColorAttribute = 3;

// Builds every program; a failing program is reported and stays 0.
void LoadShaderPrograms();
void DeleteShaderPrograms();

// 0 when a stage does not compile or the program does not link.
GLuint BuildProgram(const char* vertexPath, const char* fragmentPath);
// The file's lines, each ended by "\n"; empty (and reported) when unreadable.
std::string ReadShaderFile(const char* path);

GLuint ShaderProgram(GLSL_ShaderType type);

// The program drawing uses from now on (0 selects none).
void SelectProgram(GLSL_ShaderType type);
void SelectProgramName(GLuint program);
GLuint CurrentProgram();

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

// Forgets the cached program binding, locations and uniform values (after
// code outside the renderer called glUseProgram or glUniform, and when
// programs are rebuilt).
void ForgetProgramCache();
