// The report's lines as text: one column per field in field order, each as
// wide as the wider of the field's name and its width, columns one blank
// apart; the heading line holds the field names, the rule line dashes.
#pragma once

#include <QString>
#include <vector>

#include "table/workarea.h"

namespace cas {

class ReportColumns {
 public:
  explicit ReportColumns(tbl::WorkArea* area);

  const QString& heading() const { return heading_; }
  const QString& rule() const { return rule_; }
  // The area's current record, its fields as the browse shows them.
  QString recordLine() const;

 private:
  QString joined(const std::vector<QString>& cells) const;

  tbl::WorkArea* area_;
  std::vector<int> widths_;
  QString heading_;
  QString rule_;
};

}  // namespace cas
