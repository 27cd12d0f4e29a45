/*
 * Draws tinted 2D quads and triangles, gathered on the CPU and sent to GL in one upload. Between
 * Begin and End, the draw methods append to vertices_ and lengthen the last entry of runs_, a
 * stretch of vertices sharing one texture and one clip; a change of either starts another run. End
 * flushes the runs in the order they were added, so later shapes cover earlier ones. Begin sets
 * the blend, depth and viewport state that the flush relies on, so other GL work in between must
 * not disturb it.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/GlApi.h"

namespace engine {
namespace {

// Maps screen units to clip space: on a screen 800 wide, x = 0, 400 and 800 become -1, 0 and 1.
// There is no flip, so y = 0 is the bottom edge.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = uv;
  vColor = color;
  gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D picture;
out vec4 fragColor;
void main() { fragColor = texture(picture, vUv) * vColor; }
)";

// GL takes the byte offset into the bound buffer in the guise of a pointer.
const void* SpriteAttribOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// Needs a current GL context. The attribute numbers must match the locations in kVertex.
SpriteBatch::SpriteBatch() {
  shader_.Build("sprites", kVertex, kFragment);
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  // Must be bound before the attribute calls, as each records the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, SpriteAttribOffset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, SpriteAttribOffset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, SpriteAttribOffset(offsetof(Vertex, color)));
  glBindVertexArray(0);

  // Stands in for texture 0: multiplying by white leaves the vertex colour as it is, so plain
  // shapes need no program of their own.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

SpriteBatch::~SpriteBatch() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteTextures(1, &white_);
}

void SpriteBatch::Begin(int screenWidth, int screenHeight) {
  width_ = screenWidth;
  height_ = screenHeight;
  vertices_.clear();
  runs_.clear();
  clip_.reset();
  drawCalls_ = 0;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
  // = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SpriteBatch::Draw(const ScreenRect& rect, Color color, TextureId texture, const UvRect& uv) {
  const Vec2 corners[4] = {{rect.x, rect.y},
                           {rect.x + rect.width, rect.y},
                           {rect.x + rect.width, rect.y + rect.height},
                           {rect.x, rect.y + rect.height}};
  DrawQuad(corners, color, texture, uv);
}

// Makes runs_.back() the run that takes the next vertices. The clip needs no comparing here,
// because SetClip has already opened or updated the last run. An empty run with another texture is
// replaced.
void SpriteBatch::UseTexture(TextureId texture) {
  const int end = static_cast<int>(vertices_.size());
  if (!runs_.empty() && runs_.back().texture == texture) return;
  if (!runs_.empty() && runs_.back().count == 0) runs_.pop_back();
  runs_.push_back({texture, clip_, end, 0});
}

void SpriteBatch::DrawQuad(const Vec2 corners[4], Color color, TextureId texture,
                           const UvRect& uv) {
  // Invisible shapes leave before UseTexture, so they do not split a run.
  if (color.a <= 0.0f) return;
  UseTexture(texture);
  const Vec4 c(color.r, color.g, color.b, color.a);
  const Vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
  // Two triangles sharing the diagonal from corner 0 to corner 2, hence six vertices a quad.
  for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({corners[i], uvs[i], c});
  runs_.back().count += 6;
}

void SpriteBatch::DrawTriangle(const Vec2 corners[3], const Vec2 uvs[3], Color color,
                               TextureId texture) {
  if (color.a <= 0.0f) return;
  UseTexture(texture);
  const Vec4 c(color.r, color.g, color.b, color.a);
  for (int i = 0; i < 3; ++i) vertices_.push_back({corners[i], uvs[i], c});
  runs_.back().count += 3;
}

// Affects only what is drawn afterwards; no value means no clipping. An empty last run just takes
// the new clip, so repeated calls do not pile up runs, and with no runs yet UseTexture picks up
// clip_ later.
void SpriteBatch::SetClip(const std::optional<ScreenRect>& clip) {
  clip_ = clip;
  // What follows starts a run of its own, under the new clip.
  if (!runs_.empty() && runs_.back().count > 0) runs_.push_back({runs_.back().texture, clip_, static_cast<int>(vertices_.size()), 0});
  else if (!runs_.empty()) runs_.back().clip = clip_;
}

void SpriteBatch::ApplyClip(const std::optional<ScreenRect>& clip) {
  if (!clip) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(clip->x), static_cast<GLint>(clip->y),
            static_cast<GLsizei>(std::max(0.0f, clip->width)),
            static_cast<GLsizei>(std::max(0.0f, clip->height)));
}

void SpriteBatch::End() {
  Flush();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Without vertices or a working shader the batch is dropped undrawn. The two lists are emptied
// together on both paths, because each run's `first` is an index into vertices_.
void SpriteBatch::Flush() {
  if (vertices_.empty() || !shader_.Valid()) {
    vertices_.clear();
    runs_.clear();
    return;
  }
  shader_.Use();
  shader_.Set("screenSize", Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  shader_.Set("picture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  for (const Run& run : runs_) {
    // A SetClip with nothing drawn after it leaves a run like this.
    if (run.count == 0) continue;
    ApplyClip(run.clip);
    glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : white_);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++drawCalls_;
  }
  vertices_.clear();
  runs_.clear();
}

}  // namespace engine
