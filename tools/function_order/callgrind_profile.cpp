#include "tools/function_order/callgrind_profile.h"

#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

namespace function_order {
namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Callgrind gives a recursion level beyond the first as name'N; the code is
// the same function's.
std::string WithoutRecursionLevel(std::string name) {
  const auto quote = name.rfind('\'');
  if (quote != std::string::npos && quote + 1 < name.size() &&
      name.find_first_not_of("0123456789", quote + 1) == std::string::npos)
    name.erase(quote);
  return name;
}

class Reader {
 public:
  std::vector<FunctionCost> Read(std::istream& in) {
    std::string line;
    int number = 0;
    bool sawEvents = false;
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const char c = line[0];
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '*') {
        if (!sawEvents) Fail(number, "a cost line before the events: line");
        CostLine(line);
      } else if (StartsWith(line, "fn=")) {
        current_ = Function(line.substr(3), number);
        afterCall_ = false;
      } else if (StartsWith(line, "cfn=")) {
        Function(line.substr(4), number);
      } else if (StartsWith(line, "calls=")) {
        afterCall_ = true;
      } else if (StartsWith(line, "positions:")) {
        std::istringstream kinds(line.substr(10));
        positions_ = 0;
        for (std::string kind; kinds >> kind;) ++positions_;
        if (positions_ == 0) Fail(number, "no positions");
      } else if (StartsWith(line, "events:")) {
        sawEvents = true;
      }
      // Everything else (the header, files, objects, jumps) says nothing of
      // which functions ran.
    }
    if (!sawEvents) throw std::runtime_error("not a callgrind profile: it has no events: line");
    return functions_;
  }

 private:
  [[noreturn]] static void Fail(int line, const std::string& what) {
    throw std::runtime_error("callgrind profile, line " + std::to_string(line) + ": " + what);
  }

  // "(id) name", "(id)" or, without name compression, "name": the index of
  // the function in functions_.
  std::size_t Function(const std::string& field, int line) {
    std::string name = field;
    if (!field.empty() && field[0] == '(') {
      const auto close = field.find(')');
      if (close == std::string::npos) Fail(line, "an unclosed name id");
      const std::string id = field.substr(1, close - 1);
      std::size_t start = close + 1;
      while (start < field.size() && field[start] == ' ') ++start;
      if (start == field.size()) {
        const auto known = ids_.find(id);
        if (known == ids_.end()) Fail(line, "the name id (" + id + ") is used before it is named");
        return known->second;
      }
      name = field.substr(start);
      const std::size_t index = Index(WithoutRecursionLevel(name));
      ids_[id] = index;
      return index;
    }
    if (name.empty()) Fail(line, "a function without a name");
    return Index(WithoutRecursionLevel(name));
  }

  std::size_t Index(const std::string& name) {
    const auto [it, added] = byName_.emplace(name, functions_.size());
    if (added) functions_.push_back({name, 0});
    return it->second;
  }

  // The cost line after a calls= line is the call's, counted in the callee's
  // own lines too; the others are the current function's own.
  void CostLine(const std::string& line) {
    if (afterCall_) {
      afterCall_ = false;
      return;
    }
    if (current_ == kNone) return;
    std::istringstream fields(line);
    std::string field;
    for (int i = 0; i < positions_ && fields >> field; ++i) {
    }
    std::uint64_t cost = 0;
    if (fields >> cost) functions_[current_].self += cost;
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<FunctionCost> functions_;
  std::map<std::string, std::size_t> byName_;
  std::map<std::string, std::size_t> ids_;
  std::size_t current_ = kNone;
  bool afterCall_ = false;
  int positions_ = 1;  // "line" unless the file says otherwise
};

}  // namespace

std::vector<FunctionCost> ReadCallgrindProfile(std::istream& in) { return Reader().Read(in); }

}  // namespace function_order
