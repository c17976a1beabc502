// Test hook of the file and printer services: a call fails as a full disk or
// a printer out of paper would, at the point a test chooses. The services
// ask DueFault at each point; nothing is ever due unless a test injected it.
// Kept inline so that the check on the services' key paths stays a compare.
#pragma once

namespace pc {

enum class FaultService { File, Printer };
// Read covers ReadFile and ReadLine, Search covers DirectorySearch (files
// only); Open fails before anything is opened, Close once the handle or
// channel is released (a printout that failed at its end).
enum class FaultPoint { None, Open, Read, Write, Close, Search };

namespace fault_detail {
struct Pending {
  FaultPoint point = FaultPoint::None;
  int number = 0;
  int after = 0;
};
inline Pending g_pending[2];  // one for each service
inline Pending& Of(FaultService service) { return g_pending[service == FaultService::File ? 0 : 1]; }
}  // namespace fault_detail

// The next call of `service` at `point` fails with run-time error
// `errorNumber`; `afterCalls` calls there succeed first. Replaces the
// service's earlier fault.
inline void InjectFault(FaultService service, FaultPoint point, int errorNumber, int afterCalls = 0) {
  fault_detail::Of(service) = {point, errorNumber, afterCalls};
}

// No fault is pending any more (a fresh test machine starts so).
inline void ClearFaults() {
  for (fault_detail::Pending& p : fault_detail::g_pending) p = {};
}

// For the services: the error number due at this call, or 0. A fault that
// falls due is used up.
inline int DueFault(FaultService service, FaultPoint point) {
  fault_detail::Pending& p = fault_detail::Of(service);
  if (p.point != point || p.number == 0) return 0;
  if (p.after > 0) {
    --p.after;
    return 0;
  }
  const int n = p.number;
  p = {};
  return n;
}

}  // namespace pc
