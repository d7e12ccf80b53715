/*
 * Holds the style sheet of all pages and two scripts: one filters rows that are already in the
 * page, the other searches a whole site from index parts it loads on demand. They rely on the ids,
 * classes, column order and tabs that the page code writes, so either side can be changed only
 * together with the other. Both scripts unhide the search box, split the input into lower-case
 * words, take a file only if it contains every word, and report the count in the element "n".
 */
#include "weblist/html_page_parts.h"

namespace heraldo {

// The nth-child rules count columns: in a table of class l the second cell is the size and the
// third the date; class c is added with counters and makes the fourth the download count. [hidden]
// needs its !important, since below 42rem rows are set to display:flex, which would bring filtered
// rows back into sight. content-visibility lets the browser skip bodies out of view, with 6000px
// as the height assumed for one not yet laid out; printing turns this off.
const std::string_view kHtmlStyle = R"CSS(
:root{color-scheme:light dark;--line:#8885;--dim:#7a7a7a}
[hidden]{display:none!important}
body{margin:0 auto;max-width:96rem;padding:0 1rem 2rem;font:16px/1.4 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
h1{font-size:1.7rem;margin:1rem 0 .2rem}
h1 a{color:inherit;text-decoration:none}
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
h3{font-size:1.05rem;margin:1.2rem 0 .3rem}
.nw{margin-left:.4em;padding:0 .35em;border-radius:.3em;background:#1a7f37;color:#fff;font-size:.8em;font-weight:600}
#hits small{display:block;color:var(--dim)}
.h td:first-child{white-space:nowrap;font-family:ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace;font-size:.92em}
.h td:last-child{overflow-wrap:anywhere;width:100%}
footer{margin-top:2rem;color:var(--dim)}
@media (max-width:42rem){
body{padding:0 .5rem 1rem}
.l,.l tbody{display:block}
.l tbody{content-visibility:auto;contain-intrinsic-size:auto 6000px}
.l thead{display:none}
.l tr{display:flex;flex-wrap:wrap;border-bottom:1px solid var(--line)}
.l td{border:0;padding:.1rem .4rem}
.l td:first-child{flex:1 0 auto;font-weight:600}
.l td:last-child{flex-basis:100%;padding-bottom:.4rem}
.h thead{display:none}
.h tr{display:flex;flex-wrap:wrap;border-bottom:1px solid var(--line)}
.h td{border:0;padding:.1rem .4rem}
.h td:first-child{font-weight:600}
.h td:last-child{flex-basis:100%;padding-bottom:.4rem}
#toc th:nth-child(2),#toc td:nth-child(2){display:none}
pre.f{font-size:10px}
}
@media print{
#s{display:none}
body{max-width:none;padding:0;font-size:10pt}
main section,.l tbody{content-visibility:visible}
tr{break-inside:avoid}
h2{break-after:avoid}
a{color:inherit;text-decoration:none}
}
)CSS";

// read() takes a section's text at once and cuts it at line ends and tabs. Without counters `tabs`
// is 3, so "a.zip", size, date and "Tool" leave "a.zip\nTool"; the line end keeps a word from
// matching across both. first[k] is the index in text[] of section k's first row, and bodies[k]
// must hold the rows in the same order as the lines. Idle time is used to read ahead, and filter()
// reads the rest before it matches. toc[k] pairs with section k by position; an area page has no
// such table, hence the test.
const std::string_view kHtmlScript = R"JS(
(function(){
var q=document.getElementById('q'),out=document.getElementById('n'),
secs=document.querySelectorAll('main section'),toc=document.querySelectorAll('#toc tbody tr'),
tabs=document.querySelector('main table.c')?4:3,bodies=[],first=[],text=[],shown=[],ready=0,timer=0;
document.getElementById('s').hidden=false;
// One section's rows: its whole text at once, split at the row ends; a tab
// ends each cell but the last, so the name and the description are cut out.
// A section's rows come in several bodies of a hundred.
function read(k){
var tbs=secs[k].querySelector('table').tBodies,all='';
for(var b=0;b<tbs.length;b++)all+=tbs[b].textContent;
var lines=all.toLowerCase().split('\n');
bodies[k]=secs[k].querySelectorAll('tbody tr');first[k]=text.length;
for(var i=0;i<lines.length;i++){var s=lines[i];if(!s)continue;
var a=s.indexOf('\t'),b=a;for(var c=1;c<tabs&&b>=0;c++)b=s.indexOf('\t',b+1);
text.push(s.slice(0,a)+'\n'+s.slice(b+1));shown.push(1)}
first[k+1]=text.length;}
function readAll(){while(ready<secs.length)read(ready++)}
function idle(d){while(ready<secs.length&&d.timeRemaining()>3)read(ready++);if(ready<secs.length)requestIdleCallback(idle)}
if(window.requestIdleCallback)requestIdleCallback(idle);
function filter(){
readAll();
var words=q.value.toLowerCase().split(/\s+/).filter(Boolean),n=text.length,hit=new Uint8Array(n),
per=new Uint32Array(secs.length),hits=0,k=0;
for(var i=0;i<n;i++){var t=text[i],m=1;
for(var j=0;m&&j<words.length;j++)if(t.indexOf(words[j])<0)m=0;
if(m){hit[i]=1;hits++;while(i>=first[k+1])k++;per[k]++}}
// Rows are touched only in the areas that stay shown, and only where they change.
for(k=0;k<secs.length;k++){var h=!per[k];
if(!h)for(var r=first[k];r<first[k+1];r++)if(shown[r]!==hit[r]){shown[r]=hit[r];bodies[k][r-first[k]].hidden=!hit[r]}
if(secs[k].hidden!==h){secs[k].hidden=h;if(toc[k])toc[k].hidden=h}}
out.textContent=words.length?hits+' of '+n+' files match':n+' files';
out.dataset.q=q.value;}
q.addEventListener('input',function(){clearTimeout(timer);timer=setTimeout(filter,text.length>20000?150:0)});
if(q.value)filter();
})();
)JS";

// Focus or a first search asks for part 1; each later part is asked for when the one before has
// arrived or failed. A part calls heraldoPart() with area index and entry in turn. low[] keeps
// name and description, cut at the second tab, for matching; raw[] keeps the whole entry for
// show(). A new part is scanned from its own first entry, so earlier hits stay, while new input
// clears the table and scans from 0. Hits beyond LIMIT are counted but get no row. A failed part
// still raises `got`, so the search can end.
const std::string_view kSiteScript = R"JS(
(function(){
var q=document.getElementById('q'),out=document.getElementById('n'),box=document.getElementById('hits'),
tb=box.querySelector('tbody'),more=document.getElementById('more'),A=heraldoAreas,P=heraldoParts,
total=heraldoFiles,areaOf=[],raw=[],low=[],asked=0,got=0,broken=0,words=[],found=0,shown=0,timer=0,LIMIT=100;
document.getElementById('s').hidden=false;
function status(){var busy=got<P;
out.textContent=words.length?found+' of '+total+' files match'+(busy?' so far':''):total+' files';
more.textContent=(found>shown?'The first '+shown+' are shown; more words narrow the search.':'')+
(broken?' Part of the search index could not be loaded.':'');
out.dataset.q=q.value;out.dataset.done=busy?'':'1';}
function cell(tr,text){var td=document.createElement('td');if(text)td.textContent=text;tr.appendChild(td);return td}
// A hit's row: its name links to the file's row on its area's page.
function show(i){var f=raw[i].split('\t'),a=A[areaOf[i]],tr=document.createElement('tr'),
l=document.createElement('a');
l.href=a[1]+'#f'+a[0]+'-'+(f[3]||f[0].toLowerCase());l.textContent=f[0];var d=cell(tr,'');d.appendChild(l);
if(f[2]){tr.className='new';var m=document.createElement('span');m.className='nw';m.textContent='new';
d.appendChild(document.createTextNode(' '));d.appendChild(m)}
var s=cell(tr,''),w=document.createElement('small');w.textContent=a[2];s.appendChild(w);
s.appendChild(document.createTextNode(f[1]));tb.appendChild(tr)}
function scan(from){var n=low.length,k=words.length;
for(var i=from;i<n;i++){var t=low[i],m=1;for(var j=0;m&&j<k;j++)if(t.indexOf(words[j])<0)m=0;
if(m){found++;if(shown<LIMIT){show(i);shown++}}}}
function next(){if(asked>=P)return;var s=document.createElement('script');s.src=heraldoStem+(++asked)+'.js';
s.onerror=function(){broken=1;got++;status();next()};document.head.appendChild(s)}
window.heraldoPart=function(n,items){var from=low.length;
for(var i=0;i+1<items.length;i+=2){var r=items[i+1],c=r.indexOf('\t'),e=r.indexOf('\t',c+1);
areaOf.push(items[i]);raw.push(r);low.push(r.slice(0,e).toLowerCase())}
got++;if(words.length)scan(from);status();next()};
function start(){if(!asked)next()}
function filter(){words=q.value.toLowerCase().split(/\s+/).filter(Boolean);tb.textContent='';found=shown=0;
box.hidden=!words.length;if(words.length){start();scan(0)}status()}
q.addEventListener('focus',start);
q.addEventListener('input',function(){clearTimeout(timer);timer=setTimeout(filter,low.length>50000?100:0)});
if(q.value)filter();
})();
)JS";

}  // namespace heraldo
