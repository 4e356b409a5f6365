# Writes the content security policy of the asset origin as a C++ header, at configure
# time, from the JSON object of directive -> list of sources. Directives go out in name
# order (the JSON reader keeps no other), as the web client's build writes them.
# A meta tag cannot carry the header-only directives, so the meta text leaves them out.
function(wrenhold_write_policy_header json_path header_path)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${json_path}")
  file(READ "${json_path}" json)
  string(JSON count LENGTH "${json}")
  math(EXPR last "${count} - 1")
  set(header_only frame-ancestors report-uri report-to sandbox)
  set(full "")
  set(meta "")
  foreach(index RANGE ${last})
    string(JSON name MEMBER "${json}" ${index})
    string(JSON sources_count LENGTH "${json}" "${name}")
    set(directive "${name}")
    if(sources_count GREATER 0)
      math(EXPR last_source "${sources_count} - 1")
      foreach(source_index RANGE ${last_source})
        string(JSON source GET "${json}" "${name}" ${source_index})
        string(APPEND directive " ${source}")
      endforeach()
    endif()
    if(full STREQUAL "")
      set(full "${directive}")
    else()
      string(APPEND full "; ${directive}")
    endif()
    if(NOT name IN_LIST header_only)
      if(meta STREQUAL "")
        set(meta "${directive}")
      else()
        string(APPEND meta "; ${directive}")
      endif()
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${header_path}" CONTENT "// Generated from @json_path@; do not edit.
#pragma once

#include <string_view>

namespace wrenhold::qt {

inline constexpr std::string_view kContentSecurityPolicy = R\"policy(@full@)policy\";
inline constexpr std::string_view kContentSecurityPolicyMeta = R\"policy(@meta@)policy\";

}  // namespace wrenhold::qt
" @ONLY)
endfunction()
