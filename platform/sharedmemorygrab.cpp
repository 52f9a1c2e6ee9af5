#include "sharedmemorygrab.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Whether the root's depth is stored as 32 bits per pixel, the layout of
// QImage::Format_RGB32.
bool rootHas32BitPixels(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const uint8_t depth = xcb_setup_roots_iterator(setup).data->root_depth;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format)) {
        if (format.data->depth == depth)
            return format.data->bits_per_pixel == 32 && (depth == 24 || depth == 32);
    }
    return false;
}

// One block of memory shared with the server. Blocks are kept for the next
// grab: memory the server and we have touched once is written again at full
// speed, while fresh memory costs a page fault every 4 KiB on both sides
// (about as much as the copying itself on a 4K screen).
struct Segment
{
    xcb_connection_t *connection = nullptr;
    xcb_shm_seg_t id = 0;
    void *memory = nullptr;
    size_t bytes = 0;
    bool inUse = false;
};

std::vector<std::unique_ptr<Segment>> &segments()
{
    static std::vector<std::unique_ptr<Segment>> kept;
    return kept;
}

Segment *newSegment(xcb_connection_t *connection, size_t bytes)
{
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void *memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    auto segment = std::make_unique<Segment>();
    segment->connection = connection;
    segment->id = xcb_generate_id(connection);
    segment->memory = memory;
    segment->bytes = bytes;
    // Once the server has attached it, the segment is marked for removal:
    // it goes away with the last process holding it, also after a crash.
    auto *checked = xcb_request_check(connection, xcb_shm_attach_checked(connection, segment->id, uint32_t(id), 0));
    shmctl(id, IPC_RMID, nullptr);
    if (checked) {
        free(checked);
        shmdt(memory);
        return nullptr;
    }
    segments().push_back(std::move(segment));
    return segments().back().get();
}

Segment *freeSegment(xcb_connection_t *connection, size_t bytes)
{
    for (auto &segment : segments()) {
        if (!segment->inUse && segment->connection == connection && segment->bytes == bytes)
            return segment.get();
    }
    return newSegment(connection, bytes);
}

void releaseSegment(void *released)
{
    auto *segment = static_cast<Segment *>(released);
    segment->inUse = false;
    // One spare block is enough for the next snapshot; more would only hold
    // memory (33 MB each on a 4K screen).
    auto &kept = segments();
    int spare = 0;
    for (const auto &other : kept)
        spare += !other->inUse;
    if (spare <= 1)
        return;
    xcb_shm_detach(segment->connection, segment->id);
    xcb_flush(segment->connection);
    shmdt(segment->memory);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->get() == segment) {
            kept.erase(it);
            break;
        }
    }
}

} // namespace

QImage grabWithSharedMemory(xcb_connection_t *connection, xcb_window_t root, const QRect &area)
{
    if (!connection || area.isEmpty())
        return {};
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present || !rootHas32BitPixels(connection))
        return {};
    Segment *segment = freeSegment(connection, size_t(area.width()) * size_t(area.height()) * 4);
    if (!segment)
        return {};
    auto *reply = xcb_shm_get_image_reply(
        connection,
        xcb_shm_get_image(connection, root, int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()),
                          uint16_t(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment->id, 0),
        nullptr);
    if (!reply)
        return {};
    free(reply);
    // The image reads the shared block as long as it lives; the block is
    // free for the next grab after that.
    segment->inUse = true;
    return QImage(static_cast<const uchar *>(segment->memory), area.width(), area.height(), area.width() * 4,
                  QImage::Format_RGB32, releaseSegment, segment);
}
