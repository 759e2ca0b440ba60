/*
 * Turns a statement's arguments into the values its slot call takes, one per argument and in
 * order, placing data in the block and reserving room for results on the way.
 */
#include "egadrv/run/call_placement.h"

#include "egadrv/run/host_data.h"
#include "host/call_arg.h"

namespace egadrv::tool {

PlacedCall place_call(const Statement& s, HostDataBlock& block) {
  const SlotInfo& info = slot_info(s.slot);
  PlacedCall call;
  for (size_t i = 0; i < s.args.size(); ++i) {
    const Argument& a = s.args[i];
    FarPtr at{0, 0};
    switch (a.kind) {
      case Argument::Kind::value:
        call.values.push_back(a.value);
        // A plain value needs no storage, so it skips the far-pointer packing below.
        continue;
      case Argument::Kind::datum:
        at = block.place(a.bytes);
        break;
      case Argument::Kind::out:
        at = block.reserve(out_storage_bytes(info.args[i].kind));
        call.outs.emplace_back(info.args[i], at);
        break;
    }
    call.values.push_back(host::packed_far(at));
  }
  return call;
}

}  // namespace egadrv::tool
