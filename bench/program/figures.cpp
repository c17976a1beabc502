#include "bench/program/figures.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "bench/program/least_bytes.h"
#include "bench/program/spread.h"

namespace bench {
namespace {

// Quiet that marks a screen as finished while learning it.
constexpr double kLearnQuiet = 0.08;
// Quiet after a timed key, so that what the program writes after the screen
// is complete still counts for that key.
constexpr double kTrailQuiet = 0.03;
constexpr double kTimeout = 5;

double Ms(double seconds) { return seconds * 1000.0; }

}  // namespace

double Samples::Median() const { return Ms(MedianOf(seconds)); }

double Samples::Percentile99() const { return Ms(Percentile99Of(seconds)); }

double Samples::MeanBytes() const {
  return bytes.empty() ? 0 : static_cast<double>(std::accumulate(bytes.begin(), bytes.end(), std::size_t{0})) / static_cast<double>(bytes.size());
}

double Samples::MeanLeast() const {
  return least.empty() ? 0 : static_cast<double>(std::accumulate(least.begin(), least.end(), std::size_t{0})) / static_cast<double>(least.size());
}

std::vector<Samples> StartUp(const std::vector<e2e::Options>& programs, int runs) {
  std::vector<Snapshot> complete;
  for (const e2e::Options& options : programs) {
    Session learn(options);
    learn.Settle(0.5, 10);
    complete.push_back(learn.Screen());
  }
  std::vector<Samples> samples(programs.size());
  for (int i = 0; i < runs; ++i) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      const ScreenModel blank(programs[p].rows, programs[p].columns);
      const auto start = Clock::now();
      Session s(programs[p]);
      if (!s.WaitFor(complete[p], kTimeout))
        throw std::runtime_error(programs[p].executable + " did not show its first screen again");
      samples[p].seconds.push_back(Since(start));
      if (samples[p].example.empty()) samples[p].example = s.OutputFrom(0);
      samples[p].bytes.push_back(s.Model().BytesFed());
      samples[p].least.push_back(LeastBytesBetween(blank.Take(), complete[p], Pen{}, 1, 1).bytes);
    }
  }
  return samples;
}

std::vector<Step> Repeat(const Step& step, int times) { return std::vector<Step>(static_cast<std::size_t>(times), step); }

namespace {

void Press(Session& session, const Step& step) {
  if (step.text.empty()) session.Press(step.key);
  else session.Send(step.text);
}

std::vector<Snapshot> Learn(Session& session, const std::vector<Step>& cycle) {
  session.Settle(kLearnQuiet);
  const Snapshot start = session.Screen();
  std::vector<Snapshot> targets;
  for (const Step& step : cycle) {
    Press(session, step);
    session.Settle(kLearnQuiet);
    targets.push_back(session.Screen());
  }
  if (targets.empty() || !(targets.back() == start))
    throw std::runtime_error("the keys do not lead back to the first screen:\n" + Text(session.Screen()));
  return targets;
}

void TimeStep(Session& session, const Step& step, const Snapshot& target, Samples& samples) {
  const Snapshot before = session.Screen();
  const Pen pen = session.Model().CurrentPen();
  int row = 0, column = 0;
  session.Model().Cursor(row, column);
  const std::size_t mark = session.Model().BytesFed();
  const auto sent = Clock::now();
  Press(session, step);
  if (!session.WaitFor(target, kTimeout))
    throw std::runtime_error("a key did not lead to its screen:\n" + Text(session.Screen()));
  const double latency = Since(sent);
  session.Settle(kTrailQuiet);
  if (!(session.Screen() == target))
    throw std::runtime_error("the screen went on changing after it was complete:\n" + Text(session.Screen()));
  if (!step.timed) return;
  if (samples.example.empty()) samples.example = session.OutputFrom(mark);
  samples.seconds.push_back(latency);
  samples.bytes.push_back(session.Model().BytesFed() - mark);
  samples.least.push_back(LeastBytesBetween(before, target, pen, row, column).bytes);
}

}  // namespace

std::vector<Samples> KeyLatency(const std::vector<KeyRun>& runs, int cycles) {
  std::vector<std::vector<Snapshot>> targets;
  std::size_t longest = 0;
  for (const KeyRun& run : runs) {
    targets.push_back(Learn(*run.session, run.cycle));
    longest = std::max(longest, run.cycle.size());
  }
  std::vector<Samples> samples(runs.size());
  for (int c = 0; c < cycles; ++c)
    for (std::size_t i = 0; i < longest; ++i)
      for (std::size_t k = 0; k < runs.size(); ++k)
        if (i < runs[k].cycle.size()) TimeStep(*runs[k].session, runs[k].cycle[i], targets[k][i], samples[k]);
  return samples;
}

std::vector<Idle> IdleCost(const std::vector<Session*>& sessions, double seconds) {
  for (Session* s : sessions) s->Settle(0.2);
  std::vector<double> cpu;
  std::vector<long> sleeps;
  for (Session* s : sessions) {
    cpu.push_back(CpuSeconds(s->Pid()));
    sleeps.push_back(Sleeps(s->Pid()));
  }
  const auto start = Clock::now();
  while (Since(start) < seconds)
    for (Session* s : sessions) s->Pump(0.05);  // keeps the output drained so no program blocks on it
  const double wall = Since(start);
  std::vector<Idle> idle;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const pid_t pid = sessions[i]->Pid();
    idle.push_back({(CpuSeconds(pid) - cpu[i]) / wall, static_cast<double>(Sleeps(pid) - sleeps[i]) / wall});
  }
  return idle;
}

}  // namespace bench
