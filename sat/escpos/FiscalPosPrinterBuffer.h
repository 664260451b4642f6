#pragma once
// The driver's pending lines. Owned by TFiscalPosPrinter; Add() tells the owner so that it can
// print by itself once the buffer grows past `LinhasBuffer`.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sat {

class TFiscalPosPrinterBuffer {
  public:
    void Add(std::string linha);
    void AddStrings(const std::vector<std::string>& linhas);
    void Clear() { linhas_.clear(); }
    std::size_t Count() const { return linhas_.size(); }
    bool Empty() const { return linhas_.empty(); }
    const std::vector<std::string>& Lines() const { return linhas_; }
    const std::string& operator[](std::size_t i) const { return linhas_.at(i); }
    // The lines taken out, leaving the buffer empty.
    std::vector<std::string> Take();

    // Called after every Add; installed by the owning driver.
    void SetOnAdd(std::function<void()> onAdd) { onAdd_ = std::move(onAdd); }

  private:
    std::vector<std::string> linhas_;
    std::function<void()> onAdd_;
};

}  // namespace sat
