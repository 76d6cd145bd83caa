/*
 * Holds reminders in memory, sorted by due time, and shows them when Poll is called with a time at
 * or past that point. Nothing fires by itself, so the owner has to keep polling. Unless another
 * presenter is given, a reminder is shown by starting notify-send as a child process, whose id is
 * kept until Reap collects it.
 */
#include "services/LocalNotifications.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace services {

// The times passed to Poll must come from the same clock as the one used here, or due times mean
// nothing. The default presenter captures this object and so depends on it staying alive at the
// same address.
LocalNotifications::LocalNotifications(platform::DebugLog& log, Clock clock, Presenter presenter, std::string iconName)
    : _log(log),
      clock_(clock ? std::move(clock) : Clock(SteadyNow)),
      presenter_(std::move(presenter)),
      iconName_(std::move(iconName)) {
    if (!presenter_)
        presenter_ = [this](const std::string& title, const std::string& text) { return ShowOnDesktop(title, text); };
}

// Collects children that have already ended but does not wait for the rest, so a slow notify-send
// cannot hold up shutdown.
LocalNotifications::~LocalNotifications() { Reap(false); }

// A steady clock does not jump when the system time is changed. Its zero point is arbitrary, so
// only differences between readings have meaning.
double LocalNotifications::SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void LocalNotifications::CancelAll() { pending_.clear(); }

void LocalNotifications::SendWithAppIcon(int64_t delaySeconds, const std::string& title, const std::string& text,
                                         engine::Color, const std::string&) {
    // The desktop shows the app's own icon; the phone's small-icon tint and glyph have no place here.
    const double delay = delaySeconds > 0 ? static_cast<double>(delaySeconds) : 0.0;
    pending_.push_back({clock_() + delay, title, text});
    // Poll looks only at the front, so the list must stay sorted. The stable sort keeps reminders
    // with equal due times in the order they were sent.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
}

void LocalNotifications::Poll(double now) {
    Reap(false);
    while (!pending_.empty() && pending_.front().due <= now) {
        // Copied because erase destroys the element, and removed before the presenter runs, so
        // each reminder is tried once even if showing it fails.
        const Pending due = pending_.front();
        pending_.erase(pending_.begin());
        if (presenter_ && presenter_(due.title, due.text))
            _log.Log("Reminder shown: " + due.title);
        else
            _log.Log("Reminder due (no desktop notification service): " + due.title + ": " + due.text);
    }
}

std::string LocalNotifications::FindOnPath(const std::string& program, const std::string& pathList) {
    if (program.empty() || program.find('/') != std::string::npos) return "";
    size_t start = 0;
    // The test allows start to equal the size, which happens when the list ends in a colon; substr
    // then gives an empty entry, and that is skipped.
    while (start <= pathList.size()) {
        const size_t colon = pathList.find(':', start);
        std::string dir = pathList.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty()) {  // an empty entry would mean the working folder: not searched
            const std::string candidate = dir + "/" + program;
            // Directories can pass the execute test too, so the regular file check is needed.
            struct stat st {};
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return "";
}

bool LocalNotifications::ShowOnDesktop(const std::string& title, const std::string& text) {
    const char* path = std::getenv("PATH");
    const std::string program = FindOnPath("notify-send", path ? path : "");
    if (program.empty()) return false;
    const std::string appName = "--app-name=Quillory";
    const std::string icon = "--icon=" + iconName_;
    // Everything the child needs is built before fork: after it only async-signal-safe calls.
    std::vector<const char*> argv = {program.c_str(), appName.c_str()};
    // The array holds pointers into the strings above, so they must not change or go away before
    // the exec.
    if (!iconName_.empty()) argv.push_back(icon.c_str());
    argv.push_back("--");  // the title and text are never read as options
    argv.push_back(title.c_str());
    argv.push_back(text.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        _log.LogError("Could not start notify-send: fork failed");
        return false;
    }
    if (pid == 0) {
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        // _exit skips the exit handlers and buffered output copied from the parent, which exit
        // would run and flush a second time.
        _exit(127);
    }
    children_.push_back(pid);
    // True means the child was started; its exit status is not looked at.
    return true;
}

// Without waiting, waitpid gives 0 for a child that is still running, and it stays in the list. A
// finished child or an error drops the entry, while an interrupted call is repeated.
void LocalNotifications::Reap(bool wait) {
    for (auto it = children_.begin(); it != children_.end();) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(*it, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {
            ++it;  // still running
        } else {
            it = children_.erase(it);
        }
    }
}

void LocalNotifications::WaitForPresenters() { Reap(true); }

}  // namespace services
