#pragma once

#include <memory>

#include "data/firebird/Value.h"

namespace db {

// Owns one open cursor of a Statement, which must outlive it. Move-only.
// Texts arrive in UTF-8; CHAR(n) values keep their trailing blanks, cut to n
// characters; text blobs arrive whole.
class ResultSet {
  public:
    ResultSet(ResultSet&&) noexcept;
    ResultSet& operator=(ResultSet&&) noexcept;
    ~ResultSet();

    // Moves to the next row; false after the last one.
    bool Next();
    Value Get(std::size_t column) const;
    std::size_t ColumnCount() const;
    void Close();

    struct Impl;

  private:
    friend class Statement;
    explicit ResultSet(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace db
