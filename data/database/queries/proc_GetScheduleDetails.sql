select s.intId as ID, s.intArtId, a.strArtTitle, s.nextSchedule, s.strDirId
from vSchedule s left join tArticle a on a.intArtId = s.intArtId
where s.bitArtDone = 0
order by s.nextSchedule, s.intId
