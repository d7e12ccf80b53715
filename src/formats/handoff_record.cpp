/*
 * Converts hand-off records to and from their fixed byte form. Two tables pair each offset with a
 * member of the record, and both directions loop over them, so a field is added or moved in one
 * place.
 */
#include "formats/handoff_record.h"

#include "platform/byte_order.h"

namespace heraldo {
namespace {

struct TextField {
  std::size_t offset;
  std::size_t width;
  std::string HandoffRecord::*member;
};

// The gap from 264 to 281 belongs to the numbers; the area path ends at 282 + 100 = 382, the
// record size.
constexpr TextField kTextFields[] = {
    {0, 36, &HandoffRecord::sender},     {36, 36, &HandoffRecord::addressee},
    {72, 72, &HandoffRecord::subject},   {144, 100, &HandoffRecord::control},
    {244, 20, &HandoffRecord::dateText}, {282, 100, &HandoffRecord::areaPath},
};

struct NumberField {
  std::size_t offset;
  std::uint16_t HandoffRecord::*member;
};

constexpr NumberField kNumberFields[] = {
    {264, &HandoffRecord::zone},   {266, &HandoffRecord::net},    {268, &HandoffRecord::node},
    {270, &HandoffRecord::day},    {272, &HandoffRecord::month},  {274, &HandoffRecord::year},
    {276, &HandoffRecord::second}, {278, &HandoffRecord::minute}, {280, &HandoffRecord::hour},
};

}  // namespace

HandoffBytes encodeHandoffRecord(const HandoffRecord& record) {
  // Starts as zeros, whatever the fields write.
  HandoffBytes bytes{};
  for (const TextField& f : kTextFields) putText(bytes.data() + f.offset, f.width, record.*f.member);
  for (const NumberField& f : kNumberFields) putU16(bytes.data() + f.offset, record.*f.member);
  return bytes;
}

HandoffRecord decodeHandoffRecord(const HandoffBytes& bytes) {
  HandoffRecord record;
  // The width bounds the read when a field holds no NUL.
  for (const TextField& f : kTextFields) record.*f.member = getText(bytes.data() + f.offset, f.width);
  for (const NumberField& f : kNumberFields) record.*f.member = getU16(bytes.data() + f.offset);
  return record;
}

}  // namespace heraldo
