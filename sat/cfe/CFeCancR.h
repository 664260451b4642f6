#pragma once

#include <string>
#include <utility>

// TCFeCancR: reads a cancellation XML (CFeCanc, as the SAT device returns it
// or as the application writes it) into the TCFeCanc it was created for. The
// document must outlive the reader; the reader keeps a copy of the text and
// lives for one read. Same scanning rules as TCFeR.

namespace cfe {

class TCFeCanc;

class TCFeCancR {
  public:
    explicit TCFeCancR(TCFeCanc& CFeCanc, std::string xml = {}) : canc_(CFeCanc), arquivo_(std::move(xml)) {}

    const std::string& Arquivo() const { return arquivo_; }
    void SetArquivo(std::string xml) { arquivo_ = std::move(xml); }

    // Clears the document, reads the text into it and returns true. A date or
    // time part that does not convert raises ECFeErro and leaves what was read
    // so far in the document.
    bool LerXml();

    TCFeCanc& CFeCanc() { return canc_; }

  private:
    TCFeCanc& canc_;
    std::string arquivo_;
};

}  // namespace cfe
