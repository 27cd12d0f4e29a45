#pragma once
// Screen-space drawing for the UI: coloured and textured quads in pixels with
// the origin at the bottom-left, y up, blended over the scene in the order
// given. Quads sharing a texture and clip go to the GPU in one draw, and the
// frame's quads in one upload: the software renderer waits for the picture
// so far to be finished before a buffer it still reads is filled again.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlShader.h"

namespace engine {

/// A rectangle in screen pixels: its bottom-left corner and size.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
};

/// Part of a texture: bottom-left (u0, v0) to top-right (u1, v1).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class SpriteBatch {
 public:
  /// Needs a current GL context; Valid() tells whether its shader built.
  SpriteBatch();
  ~SpriteBatch();
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;
  bool Valid() const { return shader_.Valid(); }

  /// Starts drawing onto the bound framebuffer of this size.
  void Begin(int screenWidth, int screenHeight);
  /// A rectangle; texture 0 draws plain colour.
  void Draw(const ScreenRect& rect, Color color, TextureId texture = 0, const UvRect& uv = {});
  /// Any four corners (bottom-left, bottom-right, top-right, top-left of the
  /// picture), for rotated or skewed elements.
  void DrawQuad(const Vec2 corners[4], Color color, TextureId texture = 0, const UvRect& uv = {});
  /// One triangle with its own texture coordinates (radial fills).
  void DrawTriangle(const Vec2 corners[3], const Vec2 uvs[3], Color color, TextureId texture = 0);
  /// Draws only inside this rectangle from now on (masks, scroll views);
  /// nullopt draws on the whole screen again.
  void SetClip(const std::optional<ScreenRect>& clip);
  /// Sends what is queued to the GPU and restores the GL state it changed.
  void End();
  /// Sends what is queued to the GPU now (before a texture it uses changes).
  void Flush();
  /// Draw calls the last flushes made (since Begin).
  int DrawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    Vec4 color;
  };
  /// A run of queued vertices drawn with one texture and clip.
  struct Run {
    TextureId texture;
    std::optional<ScreenRect> clip;
    int first;
    int count;
  };
  /// Makes the last run one that draws with `texture` (and the clip now set).
  void UseTexture(TextureId texture);
  void ApplyClip(const std::optional<ScreenRect>& clip);

  GlShader shader_;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned white_ = 0;
  std::optional<ScreenRect> clip_;
  int width_ = 0;
  int height_ = 0;
  int drawCalls_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace engine
