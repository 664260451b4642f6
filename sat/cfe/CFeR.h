#pragma once

#include <string>
#include <utility>

// TCFeR: reads a CF-e XML text (the authorised coupon a SAT device returns,
// or an application XML) into the TCFe it was created for. The reader holds a
// reference to that document, which must outlive it, and a copy of the text;
// it lives for one read. It scans tag text rather than parsing XML, and its
// rules (which occurrence, which quote, what a missing tag gives) are what
// callers rely on; see CFeR.cpp.

namespace cfe {

class TCFe;

class TCFeR {
  public:
    explicit TCFeR(TCFe& CFe, std::string xml = {}) : cfe_(CFe), arquivo_(std::move(xml)) {}

    const std::string& Arquivo() const { return arquivo_; }
    void SetArquivo(std::string xml) { arquivo_ = std::move(xml); }

    // Reads the text into the document and returns true. A text that holds
    // <nserieSAT> (a coupon made by a device) replaces the document; any other
    // text is read over it (items, payments and observations are appended).
    // An item number or a date/time part that does not convert raises ECFeErro
    // and leaves what was read so far in the document.
    bool LerXml();

    TCFe& CFe() { return cfe_; }

  private:
    TCFe& cfe_;
    std::string arquivo_;
};

}  // namespace cfe
