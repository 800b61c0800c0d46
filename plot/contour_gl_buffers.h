#pragma once

// Buffer objects that hold a contour strip's cached arrays in the GL
// context that draws them, so that a repaint that changes neither the axes
// nor the colours hands OpenGL no vertex data at all. An array is uploaded
// when its strip is first drawn in a context and again only when its
// version changed. Buffers are kept per context and strip: those of a strip
// that is gone are deleted the next time their context draws, and a
// context's buffers are deleted as the context goes (a context that shares
// its objects with others does not take them along). Without buffer functions in the
// current context the arrays are drawn from client memory, as before.

#include <cstddef>
#include <cstdint>
#include <utility>

class QOpenGLFunctions;
struct ContourStripGeometry;
struct StripBuffers;

// A strip's identity for its buffer objects; a moved strip takes it along,
// and its buffers are released when it ends. Made on any thread; ended or
// assigned on the thread that draws.
class ContourStripKey {
public:
    ContourStripKey();
    ContourStripKey(const ContourStripKey&);
    ContourStripKey(ContourStripKey&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    ContourStripKey& operator=(const ContourStripKey&);
    ContourStripKey& operator=(ContourStripKey&& other) noexcept;
    ~ContourStripKey();

    std::uint64_t Id() const { return id_; }

private:
    void Retire();

    std::uint64_t id_ = 0;
};

// The buffer objects of contour strips made and not yet deleted, in every
// context.
std::size_t ContourBuffersAlive();

// A version no array has had: arrays changed take a new one.
std::uint64_t NextContourArrayVersion();

enum class ContourArray { Vertices, Triangles, Edges, NodeColours, FlatVertices, FlatColours };

// Whether the current context's buffer objects hold the strip's array as
// it is now.
bool ContourArrayHeld(const ContourStripGeometry& strip, ContourArray array);

// Draws a strip's arrays in the current context, from its buffer objects
// where the context has them. Array pointers set through it stay valid
// until it goes; it leaves no buffer bound.
class ContourStripDrawer {
public:
    explicit ContourStripDrawer(const ContourStripGeometry& strip);
    ~ContourStripDrawer();
    ContourStripDrawer(const ContourStripDrawer&) = delete;
    ContourStripDrawer& operator=(const ContourStripDrawer&) = delete;

    // glVertexPointer (three floats) or glColorPointer (four bytes) at the array.
    void VertexPointer(ContourArray array);
    void ColorPointer(ContourArray array);
    // The primitives of an index array, or of the first count vertices.
    void DrawElements(unsigned mode, ContourArray indices);
    void DrawArrays(unsigned mode, int count);

private:
    // The array's data as a pointer for the GL call: an offset into its
    // bound buffer, or the client memory.
    const void* Bind(ContourArray array, unsigned target);

    const ContourStripGeometry& strip_;
    QOpenGLFunctions* functions_ = nullptr;
    StripBuffers* buffers_ = nullptr;
};
