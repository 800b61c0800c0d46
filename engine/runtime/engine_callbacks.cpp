/*
 * Routes each engine report to a receiver chosen at the moment of posting: the active capture, or
 * else the registered object. Control posts and image-pixel posts can then hold the calling thread
 * until the receiver has caught up. Captured posts are replayed later to the registered receiver,
 * which is when their waits take place. The shared pointers, flags and wait bound are atomics, so
 * one thread can set them while another posts.
 */
#include "engine/runtime/engine_callbacks.h"

#include "engine/runtime/engine_status_channel.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr std::size_t longest_post_text = 1023;

std::atomic<engine_callbacks*> registered_receiver{nullptr};
std::atomic<captured_engine_posts*> active_capture{nullptr};
std::atomic<std::int32_t> abort_request{0};
std::atomic<bool> wait_for_gui{false};
std::atomic<std::int64_t> gui_wait_bound_ms{default_gui_wait_bound.count()};

// The text as the GUI reads it from a 1024-character engine buffer.
std::string post_text(std::string_view text)
{
    // Without a NUL, find returns the largest size value and the limit of 1023 wins.
    text = text.substr(0, std::min(text.find('\0'), longest_post_text));
    return std::string(text);
}

// The capture while one is active, else the registered receiver.
engine_callbacks* current_receiver()
{
    if (captured_engine_posts* capture = active_capture.load())
        return capture;
    return registered_receiver.load();
}

void wait_if_running(engine_callbacks& receiver)
{
    // The result is ignored: when the bound passes, the engine simply goes on.
    if (wait_for_gui.load())
        receiver.wait_until_handled(std::chrono::milliseconds(gui_wait_bound_ms.load()));
}

void post_information(information_report report)
{
    if (engine_callbacks* receiver = current_receiver())
        receiver->post_information(std::move(report));
}

}  // namespace

// Only the pointer is kept, so the receiver must stay alive until another one or nullptr is
// registered.
void register_engine_callbacks(engine_callbacks* receiver)
{
    registered_receiver.store(receiver);
    connect_engine_error_posts();
}

void PostInfoMessage(std::int32_t kind, std::string_view text)
{
    post_information({kind, post_text(text), -1, -1, -1, -1.0, {}});
}

void PostInfoMessageInt(std::int32_t kind, std::string_view text, std::int32_t value)
{
    // Loaded once, so the post and the wait go to the same receiver even if the registration
    // changes in between.
    engine_callbacks* receiver = current_receiver();
    if (receiver == nullptr)
        return;
    receiver->post_information({kind, post_text(text), value, -1, -1, -1.0, {}});
    if (kind == info_kind_image_pixel)
        wait_if_running(*receiver);
}

void PostInfoValues(std::int32_t kind, std::string_view text, std::int32_t value1, std::int32_t value2,
                    std::int32_t value3, double real_value)
{
    post_information({kind, post_text(text), value1, value2, value3, real_value, {}});
}

void PostInfoRecords(std::int32_t kind, std::int32_t count, const los_display_record* records)
{
    information_report report{kind, {}, -1, -1, -1, -1.0, {}};
    // The records are copied. A count of 0 or less, or a null pointer, still posts a report, with
    // no records.
    if (count > 0 && records != nullptr)
        report.records.assign(records, records + count);
    post_information(std::move(report));
}

void PostControlEvent(std::int32_t code, std::string_view text, std::int32_t value)
{
    engine_callbacks* receiver = current_receiver();
    if (receiver == nullptr)
        return;
    // The reason goes out before the abort itself: code 1 with value 7 posts code 6 with the
    // caller's text, then code 1, both with value 7. One wait covers the pair.
    if (code == control_run_aborted || code == control_step_aborted) {
        receiver->post_control({control_abort_message, post_text(text), value});
        receiver->post_control(
            {code, code == control_run_aborted ? "Simulation Aborted." : "Timestep Aborted.", value});
    } else {
        receiver->post_control({code, post_text(text), value});
    }
    wait_if_running(*receiver);
}

void captured_engine_posts::post_information(information_report report)
{
    m_posts.push_back({false, std::move(report), {}});
}

void captured_engine_posts::post_control(control_report report)
{
    m_posts.push_back({true, {}, std::move(report)});
}

void capture_engine_posts(captured_engine_posts* capture)
{
    active_capture.store(capture);
}

void deliver_captured_posts(captured_engine_posts& posts)
{
    // Taken from the registration and not from current_receiver, because a capture still active
    // would receive the posts again.
    engine_callbacks* receiver = registered_receiver.load();
    for (captured_engine_posts::post& p : posts.m_posts) {
        if (receiver == nullptr)
            break;
        if (p.control) {
            receiver->post_control(std::move(p.control_post));
            wait_if_running(*receiver);
        } else {
            receiver->post_information(std::move(p.information));
        }
    }
    // Also reached without a receiver, in which case the posts are dropped.
    posts.m_posts.clear();
}

// Reading does not clear the request; it stands until SetAbortRequest stores another value.
void GetAbortFlag(std::int32_t& request)
{
    request = abort_request.load();
}

void SetAbortRequest(std::int32_t request)
{
    abort_request.store(request);
}

void SetWaitForGui(bool wait)
{
    wait_for_gui.store(wait);
}

void set_gui_wait_bound(std::chrono::milliseconds bound)
{
    gui_wait_bound_ms.store(bound.count());
}
