#include "heraldow/message_from_record.h"

namespace heraldo {

MessageHeader headerRecordOf(const HandoffRecord& r) {
  MessageHeader h;
  h.attributes = kAttrLocal;
  h.from = r.sender;
  h.to = r.addressee;
  h.subject = r.subject;
  h.origin = NetAddress{r.zone, r.net, r.node, 0};
  h.destination = h.origin;
  h.written = packStamp(r.day, r.month, r.year, r.hour, r.minute, r.second);
  h.arrived = h.written;
  h.dateText = r.dateText;
  return h;
}

TargetArea targetAreaOf(std::string_view areaPath) {
  if (!areaPath.empty() && areaPath.front() == '$')
    return TargetArea{std::string(areaPath.substr(1)), AreaType::Squish};
  if (!areaPath.empty() && areaPath.front() == '!')
    return TargetArea{std::string(areaPath.substr(1)), AreaType::Jam};
  return TargetArea{std::string(areaPath), AreaType::Msg};
}

}  // namespace heraldo
