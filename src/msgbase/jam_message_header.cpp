#include "msgbase/jam_message_header.h"

#include "platform/byte_order.h"

namespace heraldo {
namespace {

struct WordField {
  std::size_t offset;
  std::uint16_t JamMessageHeader::*member;
};

struct DwordField {
  std::size_t offset;
  std::uint32_t JamMessageHeader::*member;
};

constexpr WordField kWords[] = {
    {4, &JamMessageHeader::revision},
    {6, &JamMessageHeader::reservedWord},
};

constexpr DwordField kDwords[] = {
    {0, &JamMessageHeader::signature},      {8, &JamMessageHeader::subfieldLen},
    {12, &JamMessageHeader::timesRead},     {16, &JamMessageHeader::msgIdCrc},
    {20, &JamMessageHeader::replyCrc},      {24, &JamMessageHeader::replyTo},
    {28, &JamMessageHeader::reply1st},      {32, &JamMessageHeader::replyNext},
    {36, &JamMessageHeader::dateWritten},   {40, &JamMessageHeader::dateReceived},
    {44, &JamMessageHeader::dateProcessed}, {48, &JamMessageHeader::messageNumber},
    {52, &JamMessageHeader::attribute},     {56, &JamMessageHeader::attribute2},
    {60, &JamMessageHeader::offset},        {64, &JamMessageHeader::txtLen},
    {68, &JamMessageHeader::passwordCrc},   {72, &JamMessageHeader::cost},
};

}  // namespace

JamMessageHeaderBytes encodeJamMessageHeader(const JamMessageHeader& h) {
  JamMessageHeaderBytes b{};
  for (const WordField& f : kWords) putU16(b.data() + f.offset, h.*f.member);
  for (const DwordField& f : kDwords) putU32(b.data() + f.offset, h.*f.member);
  return b;
}

JamMessageHeader decodeJamMessageHeader(const std::uint8_t* p) {
  JamMessageHeader h;
  for (const WordField& f : kWords) h.*f.member = getU16(p + f.offset);
  for (const DwordField& f : kDwords) h.*f.member = getU32(p + f.offset);
  return h;
}

}  // namespace heraldo
