/*
 * Keeps the GL buffer objects behind the strips' arrays, filed by context and then by strip id in
 * one registry. A ContourStripDrawer opens its strip's entry in the current context, and Bind
 * uploads an array where the version noted there differs from the strip's. A strip that ends just
 * moves its buffer ids to a list, which the next drawer made in that context deletes, because
 * deleting needs the context current. The registry and the count of live buffers have no lock, so
 * drawing and the ending of strips belong on one thread.
 */
#include "plot/contour_gl_buffers.h"

#include "plot/contour_draw_cache.h"

#include <QObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <array>
#include <atomic>
#include <unordered_map>
#include <vector>

namespace {

// One slot for each ContourArray value, whose number indexes ids and versions; a value added to
// the enum needs this count raised with it.
constexpr std::size_t kArrayCount = 6;

// An array of a strip as GL takes it.
struct ArrayData {
    const void* data;
    std::size_t bytes;
    std::uint64_t version;
};

template <class T>
ArrayData DataOf(const std::vector<T>& values, std::uint64_t version)
{
    return {values.data(), values.size() * sizeof(T), version};
}

// The index arrays and both vertex arrays share the shape version, so a new one has each of them
// uploaded again when it is next bound.
ArrayData DataOf(const ContourStripGeometry& strip, ContourArray array)
{
    switch (array) {
    case ContourArray::Vertices: return DataOf(strip.vertices, strip.shapeVersion);
    case ContourArray::Triangles: return DataOf(strip.triangles, strip.shapeVersion);
    case ContourArray::Edges: return DataOf(strip.edges, strip.shapeVersion);
    case ContourArray::NodeColours: return DataOf(strip.nodeColours, strip.nodeColourVersion);
    case ContourArray::FlatVertices: return DataOf(strip.flatVertices, strip.shapeVersion);
    case ContourArray::FlatColours: return DataOf(strip.flatColours, strip.flatColourVersion);
    }
    return {nullptr, 0, 0};
}

}  // namespace

// The buffers of one strip in one context, with the versions they hold.
struct StripBuffers {
    // Id 0 means no buffer made yet. Version 0 matches no array, because NextContourArrayVersion
    // hands out numbers from 1.
    std::array<GLuint, kArrayCount> ids{};
    std::array<std::uint64_t, kArrayCount> versions{};
};

namespace {

struct ContextBuffers {
    std::unordered_map<std::uint64_t, StripBuffers> strips;
    // Buffers of strips that are gone, deleted when the context draws next.
    std::vector<GLuint> unused;
};

std::unordered_map<QOpenGLContext*, ContextBuffers>& Registry()
{
    static std::unordered_map<QOpenGLContext*, ContextBuffers> contexts;
    return contexts;
}

std::size_t buffersAlive = 0;

void DeleteBuffers(QOpenGLFunctions& functions, const std::vector<GLuint>& ids)
{
    if (ids.empty()) {
        return;
    }
    functions.glDeleteBuffers(GLsizei(ids.size()), ids.data());
    buffersAlive -= ids.size();
}

// Every buffer the context holds, of strips alive or gone.
std::vector<GLuint> AllBuffers(const ContextBuffers& buffers)
{
    std::vector<GLuint> ids = buffers.unused;
    for (const auto& [strip, held] : buffers.strips) {
        for (const GLuint id : held.ids) {
            if (id != 0) {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

// A context that goes does not take its buffers along while it shares them
// with others (a graph widget's context shares with its window's): they
// are deleted first, the context made current on a surface of its own for
// that, whichever context was current coming back afterwards.
void DeleteBuffersOfGoingContext(QOpenGLContext* context)
{
    const auto found = Registry().find(context);
    if (found == Registry().end()) {
        return;
    }
    const std::vector<GLuint> ids = AllBuffers(found->second);
    Registry().erase(found);
    if (ids.empty()) {
        return;
    }
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous != nullptr ? previous->surface() : nullptr;
    QOffscreenSurface surface(context->screen());
    surface.setFormat(context->format());
    surface.create();
    if (context->makeCurrent(&surface)) {
        DeleteBuffers(*context->functions(), ids);
        context->doneCurrent();
    }
    if (previous != nullptr && previous != context && previousSurface != nullptr) {
        previous->makeCurrent(previousSurface);
    }
}

ContextBuffers& BuffersOf(QOpenGLContext* context)
{
    auto [found, added] = Registry().try_emplace(context);
    // Connected once per entry. The handler erases the entry, so a later context at the same
    // address starts with an empty one and a connection of its own.
    if (added) {
        QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [context] { DeleteBuffersOfGoingContext(context); });
    }
    return found->second;
}

// Strips and their arrays may be made off the window's thread, with the
// region they are cut from.
std::atomic<std::uint64_t> lastStripId{0};
std::atomic<std::uint64_t> lastArrayVersion{0};

}  // namespace

ContourStripKey::ContourStripKey() : id_(++lastStripId) {}

// The copied strip has arrays of its own, so it takes a new id and starts without buffers; with a
// shared id, the end of one strip would retire the other's buffers.
ContourStripKey::ContourStripKey(const ContourStripKey&) : id_(++lastStripId) {}

ContourStripKey& ContourStripKey::operator=(const ContourStripKey& other)
{
    if (this != &other) {
        Retire();
        id_ = ++lastStripId;
    }
    return *this;
}

ContourStripKey& ContourStripKey::operator=(ContourStripKey&& other) noexcept
{
    if (this != &other) {
        // Retired before the id is overwritten, since the old id is what finds this strip's
        // buffers in the registry. The other key is left with 0, so its end retires nothing.
        Retire();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ContourStripKey::~ContourStripKey()
{
    Retire();
}

void ContourStripKey::Retire()
{
    if (id_ == 0) {
        return;
    }
    for (auto& [context, buffers] : Registry()) {
        const auto found = buffers.strips.find(id_);
        if (found == buffers.strips.end()) {
            continue;
        }
        for (const GLuint id : found->second.ids) {
            if (id != 0) {
                buffers.unused.push_back(id);
            }
        }
        buffers.strips.erase(found);
    }
    id_ = 0;
}

std::size_t ContourBuffersAlive()
{
    return buffersAlive;
}

std::uint64_t NextContourArrayVersion()
{
    return ++lastArrayVersion;
}

bool ContourArrayHeld(const ContourStripGeometry& strip, ContourArray array)
{
    // Without a current context this looks up null, which is never filed, so the answer is false.
    const auto context = Registry().find(QOpenGLContext::currentContext());
    if (context == Registry().end()) {
        return false;
    }
    const auto buffers = context->second.strips.find(strip.key.Id());
    if (buffers == context->second.strips.end()) {
        return false;
    }
    const auto index = static_cast<std::size_t>(array);
    return buffers->second.ids[index] != 0 && buffers->second.versions[index] == DataOf(strip, array).version;
}

ContourStripDrawer::ContourStripDrawer(const ContourStripGeometry& strip) : strip_(strip)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (context == nullptr || !context->functions()->hasOpenGLFeature(QOpenGLFunctions::Buffers)) {
        return;
    }
    functions_ = context->functions();
    ContextBuffers& buffers = BuffersOf(context);
    DeleteBuffers(*functions_, buffers.unused);
    buffers.unused.clear();
    // An unordered_map keeps its elements' addresses as others are added, so the pointer holds
    // until this strip's key is retired or the context goes.
    buffers_ = &buffers.strips[strip.key.Id()];
}

ContourStripDrawer::~ContourStripDrawer()
{
    if (functions_ != nullptr) {
        // With a buffer still bound, client-memory pointers given to GL later would be read as
        // offsets into it.
        functions_->glBindBuffer(GL_ARRAY_BUFFER, 0);
        functions_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
}

const void* ContourStripDrawer::Bind(ContourArray array, unsigned target)
{
    const ArrayData data = DataOf(strip_, array);
    if (functions_ == nullptr) {
        return data.data;
    }
    const auto index = static_cast<std::size_t>(array);
    GLuint& id = buffers_->ids[index];
    if (id == 0) {
        functions_->glGenBuffers(1, &id);
        ++buffersAlive;
    }
    functions_->glBindBuffer(target, id);
    // Flat arrays that were let go are empty here but keep their version, so the buffer's contents
    // stay. A new version on an emptied array would replace them with nothing.
    if (buffers_->versions[index] != data.version) {
        functions_->glBufferData(target, GLsizeiptr(data.bytes), data.data, GL_STATIC_DRAW);
        buffers_->versions[index] = data.version;
    }
    // Offset 0 into the buffer just bound. The pointer calls record the array buffer bound at that
    // moment, so vertices and colours can come from different ones.
    return nullptr;
}

void ContourStripDrawer::VertexPointer(ContourArray array)
{
    glVertexPointer(3, GL_FLOAT, 0, Bind(array, GL_ARRAY_BUFFER));
}

void ContourStripDrawer::ColorPointer(ContourArray array)
{
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, Bind(array, GL_ARRAY_BUFFER));
}

void ContourStripDrawer::DrawElements(unsigned mode, ContourArray indices)
{
    // Counted from the client array even when a buffer is drawn from, so index arrays must stay in
    // memory: 36 bytes are 9 indices, three triangles.
    const GLsizei count = GLsizei(DataOf(strip_, indices).bytes / sizeof(unsigned));
    glDrawElements(mode, count, GL_UNSIGNED_INT, Bind(indices, GL_ELEMENT_ARRAY_BUFFER));
}

void ContourStripDrawer::DrawArrays(unsigned mode, int count)
{
    glDrawArrays(mode, 0, count);
}
