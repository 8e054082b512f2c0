#include "screen/real_services.h"

#include <ctime>
#include <thread>

namespace vnt {

std::int32_t localHundredthsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return ((local.tm_hour * 60 + local.tm_min) * 6000) + local.tm_sec * 100 +
         static_cast<std::int32_t>(now.tv_nsec / 10'000'000);
}

CalendarDate localDate() {
  const std::time_t now = std::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  CalendarDate date;
  date.year = static_cast<std::int16_t>(local.tm_year + 1900);
  date.month = static_cast<std::int16_t>(local.tm_mon + 1);
  date.day = static_cast<std::int16_t>(local.tm_mday);
  date.dayOfWeek = static_cast<std::int16_t>(local.tm_wday + 1);
  return date;
}

void RealClock::idle() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

TerminalSpeaker::TerminalSpeaker(std::function<void()> ringBell, Sleep sleep, Now now)
    : ringBell_(std::move(ringBell)), sleep_(std::move(sleep)), now_(std::move(now)) {
  if (!sleep_) sleep_ = [](std::chrono::microseconds d) { std::this_thread::sleep_for(d); };
  if (!now_) now_ = [] { return std::chrono::steady_clock::now(); };
}

void TerminalSpeaker::sound(std::uint32_t, std::int32_t durationUnits) {
  const auto start = now_();
  if (!sounded_ || start - lastToneEnd_ > quietGap) ringBell_();
  sounded_ = true;
  sleep_(unitLength * (durationUnits < 1 ? 1 : durationUnits));
  lastToneEnd_ = now_();
}

}  // namespace vnt
