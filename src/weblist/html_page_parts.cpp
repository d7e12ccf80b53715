#include "weblist/html_page_parts.h"

namespace heraldo {

const std::string_view kHtmlStyle = R"CSS(
:root{color-scheme:light dark;--line:#8885;--dim:#7a7a7a}
[hidden]{display:none!important}
body{margin:0 auto;max-width:96rem;padding:0 1rem 2rem;font:16px/1.4 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
h1{font-size:1.7rem;margin:1rem 0 .2rem}
h2{font-size:1.25rem;margin:1.8rem 0 .3rem}
.m{margin:.1rem 0 .4rem;color:var(--dim)}
pre.f{font:14px/1.2 ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace;overflow-x:auto;margin:1rem 0}
#s{position:sticky;top:0;z-index:1;background:Canvas;padding:.6rem 0;border-bottom:1px solid var(--line)}
#q{font:inherit;padding:.35rem .6rem;width:min(32rem,100%);margin-right:.8rem}
table{border-collapse:collapse;width:100%}
th,td{text-align:left;vertical-align:top;padding:.2rem .5rem;border-bottom:1px solid var(--line)}
th{font-weight:600;white-space:nowrap}
.n{text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
.l td:first-child{white-space:nowrap;font-family:ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace;font-size:.92em}
.l td:nth-child(2),.c td:nth-child(4){text-align:right;white-space:nowrap;font-variant-numeric:tabular-nums}
.l td:nth-child(3){white-space:nowrap}
.l td:last-child{overflow-wrap:anywhere;width:100%}
.t{font-family:ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace;white-space:pre-wrap;overflow-wrap:anywhere}
main section{content-visibility:auto;contain-intrinsic-size:auto 30rem}
a{color:LinkText}
footer{margin-top:2rem;color:var(--dim)}
@media (max-width:42rem){
body{padding:0 .5rem 1rem}
.l thead{display:none}
.l tr{display:flex;flex-wrap:wrap;border-bottom:1px solid var(--line)}
.l td{border:0;padding:.1rem .4rem}
.l td:first-child{flex:1 0 auto;font-weight:600}
.l td:last-child{flex-basis:100%;padding-bottom:.4rem}
#toc th:nth-child(2),#toc td:nth-child(2){display:none}
pre.f{font-size:10px}
}
@media print{
#s{display:none}
body{max-width:none;padding:0;font-size:10pt}
main section{content-visibility:visible}
tr{break-inside:avoid}
h2{break-after:avoid}
a{color:inherit;text-decoration:none}
}
)CSS";

const std::string_view kHtmlScript = R"JS(
(function(){
var q=document.getElementById('q'),out=document.getElementById('n'),
secs=document.querySelectorAll('main section'),toc=document.querySelectorAll('#toc tbody tr'),
rows=[],text=[],area=[],shown=[],timer=0;
document.getElementById('s').hidden=false;
function prepare(){
if(rows.length)return;
for(var k=0;k<secs.length;k++){var rs=secs[k].querySelector('tbody').rows;
for(var i=0;i<rs.length;i++){var r=rs[i];rows.push(r);area.push(k);shown.push(true);
text.push((r.firstElementChild.textContent+'\n'+r.lastElementChild.textContent).toLowerCase())}}}
function filter(){
prepare();
var words=q.value.toLowerCase().split(/\s+/).filter(Boolean),hits=0,per=new Uint32Array(secs.length);
for(var i=0;i<rows.length;i++){var t=text[i],m=true;
for(var j=0;m&&j<words.length;j++)m=t.indexOf(words[j])>=0;
if(m){hits++;per[area[i]]++}
if(m!==shown[i]){shown[i]=m;rows[i].hidden=!m}}
for(var k=0;k<secs.length;k++){var h=!per[k];if(secs[k].hidden!==h){secs[k].hidden=h;if(toc[k])toc[k].hidden=h}}
out.textContent=words.length?hits+' of '+rows.length+' files match':rows.length+' files';
out.dataset.q=q.value;}
q.addEventListener('input',function(){clearTimeout(timer);timer=setTimeout(filter,rows.length>20000?150:0)});
if(q.value)filter();
})();
)JS";

}  // namespace heraldo
