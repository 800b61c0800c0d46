#pragma once
// How the engine reports to its host application.
//
// The engine calls the plain functions below (PostInfoMessage, ...,
// PostControlEvent, GetAbortFlag). They hand each report to the one
// registered engine_callbacks object, which delivers it to the GUI (the Qt
// application posts events; tests record). Before a receiver is registered
// nothing is posted and nothing waits.
//
// Waits: while the wait flag is set (a run is active), the engine waits after
// every control post and after an information post of kind 24 until the
// receiver reports everything handled, at most the wait bound (5000 ms).
//
// Texts: a text is read up to its first NUL and at most 1023 characters
// (what fits before the NUL of the engine's 1024-character buffers).
//
// GUI to engine: the abort request (0 none, 1 abandon the time step, 2 end
// the run), set with SetAbortRequest and read by the engine with GetAbortFlag.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Information kinds the engine posts (others pass unchanged).
inline constexpr std::int32_t info_kind_log_line = 1;
inline constexpr std::int32_t info_kind_image_pixel = 24;
inline constexpr std::int32_t info_kind_los_records = 25;
inline constexpr std::int32_t info_kind_warning = 31;

// Control codes.
inline constexpr std::int32_t control_run_aborted = 1;
inline constexpr std::int32_t control_step_aborted = 2;
inline constexpr std::int32_t control_step_completed = 3;
inline constexpr std::int32_t control_user_step_abort = 4;
inline constexpr std::int32_t control_user_run_abort = 5;
inline constexpr std::int32_t control_abort_message = 6;

// One 16-byte line-of-sight record of the image display (kind 25).
struct los_display_record {
    std::array<std::int32_t, 4> words;
};
static_assert(sizeof(los_display_record) == 16);

struct information_report {
    std::int32_t kind = 0;
    std::string text;  // Latin-1
    std::int32_t value1 = -1;
    std::int32_t value2 = -1;
    std::int32_t value3 = -1;
    double real_value = -1.0;
    std::vector<los_display_record> records;  // kind 25 only
};

struct control_report {
    std::int32_t code = 0;
    std::string text;  // Latin-1
    std::int32_t value = -1;
};

// Implemented by the host. post_* are called in the engine's thread and must
// only hand the report over; wait_until_handled blocks until every report
// posted so far has been handled or `bound` has passed (false then).
class engine_callbacks {
public:
    virtual ~engine_callbacks() = default;
    virtual void post_information(information_report report) = 0;
    virtual void post_control(control_report report) = 0;
    virtual bool wait_until_handled(std::chrono::milliseconds bound) = 0;
};

// Posts held back: a computation done ahead of its turn posts into a
// capture, and the posts are delivered when its turn comes.
// capture_engine_posts(c): while c is not null every post goes to c and
//   nothing waits (nullptr ends the capture).
// deliver_captured_posts(c): hands c's posts to the registered receiver in
//   their order, waiting after each control post as PostControlEvent
//   does, and empties c. Captures never hold a post of kind 24.
class captured_engine_posts : public engine_callbacks {
public:
    void post_information(information_report report) override;
    void post_control(control_report report) override;
    bool wait_until_handled(std::chrono::milliseconds) override { return true; }
    bool empty() const { return m_posts.empty(); }

private:
    friend void deliver_captured_posts(captured_engine_posts& posts);
    struct post {
        bool control = false;
        information_report information;
        control_report control_post;
    };
    std::vector<post> m_posts;
};
void capture_engine_posts(captured_engine_posts* capture);
void deliver_captured_posts(captured_engine_posts& posts);

// Registers the receiver (nullptr: none). Also connects the engine's error
// record to PostControlEvent, so the first error of a step is posted.
void register_engine_callbacks(engine_callbacks* receiver);

// The engine's calls.
void PostInfoMessage(std::int32_t kind, std::string_view text);
void PostInfoMessageInt(std::int32_t kind, std::string_view text, std::int32_t value);
void PostInfoValues(std::int32_t kind, std::string_view text, std::int32_t value1, std::int32_t value2,
                    std::int32_t value3, double real_value);
void PostInfoRecords(std::int32_t kind, std::int32_t count, const los_display_record* records);
// Codes 1 and 2 post code 6 with `text`, then the code with "Simulation
// Aborted." or "Timestep Aborted."; other codes post themselves.
void PostControlEvent(std::int32_t code, std::string_view text, std::int32_t value);
void GetAbortFlag(std::int32_t& request);

// The host's calls.
void SetAbortRequest(std::int32_t request);
void SetWaitForGui(bool wait);

// Longest wait for the GUI (5000 ms); tests shorten it.
inline constexpr std::chrono::milliseconds default_gui_wait_bound{5000};
void set_gui_wait_bound(std::chrono::milliseconds bound);
